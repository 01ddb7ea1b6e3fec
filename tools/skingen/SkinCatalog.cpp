/*
 * Paints every named skin picture and collects them in one list. Catalog holds the growing list
 * and has a builder for each kind of picture. Most button builders paint two states: the
 * mouse-over one under the plain name and the normal one under the name plus "1". With paired
 * false, only the normal state is painted, under the plain name. Each picture starts from Blank,
 * which fills it with the ground of its strip at its offset, so the background lines up with the
 * strip it sits on. RenderSkin runs the per-window painters in a fixed order and hands the list
 * out; ApplicationIcon is also exported on its own.
 */
#include "SkinCatalog.h"

#include "SkinPainter.h"

using namespace Skin;

namespace {
// Where a picture sits on its strip, so its background continues the strip.
struct Placement {
    // stripY is the picture's top row within its strip, and stripHeight is the strip's full
    // height. A picture placed at y=10 on the 100-high title therefore continues the title fill
    // from row 10.
    Ground ground;
    int stripY = 0;
    int stripHeight = 1;
};

// Strip heights shared by the strip pictures and by the placements of the buttons that sit on
// those strips.
constexpr int kMainTitleHeight = 100;
constexpr int kMainBottomHeight = 70;
constexpr int kSmallTitleHeight = 26;
constexpr int kPlayerBarHeight = 58;
const Placement kOnBody{Ground::Body};

class Catalog {
public:
    std::vector<SkinPicture> pictures;

    QImage Blank(QSize size, const Placement& at)
    {
        QImage image(size, QImage::Format_RGB32);
        FillGround(image, at.ground, at.stripY, at.stripHeight);
        return image;
    }
    void Add(const QString& name, QImage image) { pictures.push_back({name, std::move(image)}); }
    // For example, ("btnOK", false, true) gives "btnOK1", and ("btnSkip", false, false) gives the
    // plain "btnSkip".
    static QString PairName(const QString& name, bool over, bool paired)
    {
        return over || !paired ? name : name + "1";
    }

    // A tool button on the title strip: glyph over a caption, glowing under the mouse.
    void Tool(const QString& name, Glyph glyph, const QString& caption)
    {
        const Placement at{Ground::Title, 10, kMainTitleHeight};
        for (bool over : {true, false}) {
            QImage image = Blank({80, 60}, at);
            if (over)
                DrawHoverGlow(image, image.rect());
            DrawGlyph(image, glyph, QRectF(24, 5, 32, 32), over ? Qt::white : kTitleInk);
            DrawText(image, QRect(0, 40, 80, 16), caption, over ? kAccent : kTitleInk, 11, true);
            Add(over ? name : name + "1", image);
        }
    }

    // A small glyph-only button (window buttons, scroll arrows).
    void Small(const QString& name, QSize size, Glyph glyph, const Placement& at, bool face, bool paired = true)
    {
        for (bool over : {true, false}) {
            if (over && !paired)
                continue;
            QImage image = Blank(size, at);
            QColor ink = at.ground == Ground::Body ? kInk : kTitleInk;
            if (face) {
                DrawButtonFace(image, image.rect(), over);
                ink = Qt::white;
            } else if (over) {
                QImage fill(size, QImage::Format_RGB32);
                fill.fill(kAccent);
                image = fill;
                ink = Qt::white;
            }
            DrawGlyph(image, glyph, QRectF(image.rect()).adjusted(1, 1, -1, -1), ink);
            Add(PairName(name, over, paired), image);
        }
    }

    // A push button with a glyph and a caption.
    void Push(const QString& name, QSize size, Glyph glyph, const QString& caption, const Placement& at,
              bool paired = true)
    {
        for (bool over : {true, false}) {
            if (over && !paired)
                continue;
            QImage image = Blank(size, at);
            DrawButtonFace(image, image.rect().adjusted(1, 1, -1, -1), over);
            // For btnStart (157x55): glyph min(45,26)=26, text 5*11=55, left=(157-26-6-55)/2=35,
            // and the text starts at x=67. For btnOK (98x22): glyph 12, text 14, left=33. The
            // caption width is an estimate of 11 or 7 px per character.
            const int glyphSize = glyph == Glyph::None ? 0 : std::min(size.height() - 10, 26);
            const int textWidth = caption.size() * (size.height() >= 40 ? 11 : 7);
            const int left = (size.width() - glyphSize - (glyphSize ? 6 : 0) - textWidth) / 2;
            if (glyphSize)
                DrawGlyph(image, glyph, QRectF(left, (size.height() - glyphSize) / 2.0, glyphSize, glyphSize),
                          over ? QColor(0xff, 0xd8, 0xa8) : Qt::white);
            const QRect textBox(left + glyphSize + (glyphSize ? 6 : 0), 0, size.width(), size.height());
            // Without a glyph, the caption is centred over the whole picture and the computed left
            // is not used.
            DrawText(image, glyph == Glyph::None ? image.rect() : textBox, caption, Qt::white,
                     size.height() >= 40 ? 18 : 12, true,
                     glyph == Glyph::None ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            Add(PairName(name, over, paired), image);
        }
    }

    // A scroll thumb with grip lines.
    void Thumb(const QString& name, QSize size)
    {
        for (bool over : {true, false}) {
            QImage image = Blank(size, kOnBody);
            DrawButtonFace(image, image.rect(), over);
            const bool vertical = size.height() > size.width();
            QImage lines = image;
            for (int i = -1; i <= 1; ++i) {
                const int c = (vertical ? size.height() : size.width()) / 2 + i * 3;
                for (int k = 3; k < (vertical ? size.width() : size.height()) - 3; ++k)
                    lines.setPixelColor(vertical ? k : c, vertical ? c : k, QColor(0xdd, 0xe6, 0xf2));
            }
            Add(over ? name : name + "1", lines);
        }
    }

    // A single flat picture with no hover state; the fill covers the whole ground.
    void Track(const QString& name, QSize size)
    {
        QImage image = Blank(size, kOnBody);
        image.fill(QColor(0xd9, 0xdf, 0xe7));
        Add(name, image);
    }

    // A title strip with a caption and an optional icon.
    void Title(const QString& name, QSize size, const QString& caption, int captionY, int captionSize)
    {
        // The play mark is captionSize+2 square at x=10, and the caption starts at
        // x=18+captionSize. For MainTitle (size 14), the mark spans x 10 to 26 and the text starts
        // at 32. An empty caption leaves only the ground.
        QImage image = Blank(size, {Ground::Title, 0, size.height()});
        if (!caption.isEmpty()) {
            DrawGlyph(image, Glyph::Play, QRectF(10, captionY, captionSize + 2, captionSize + 2), kAccent);
            DrawText(image, QRect(18 + captionSize, captionY - 2, size.width(), captionSize + 6), caption,
                     kTitleInk, captionSize, true, Qt::AlignLeft | Qt::AlignVCenter);
        }
        Add(name, image);
    }

    // A button face with a centred glyph and no caption.
    void Face(const QString& name, QSize size, Glyph glyph, const Placement& at)
    {
        for (bool over : {true, false}) {
            QImage image = Blank(size, at);
            DrawButtonFace(image, image.rect().adjusted(1, 1, -1, -1), over);
            // The glyph side is the height minus 12, centred across the width. At 40x28 that is a
            // 16 px glyph at x=12, y=6.
            const double side = size.height() - 12;
            DrawGlyph(image, glyph, QRectF((size.width() - side) / 2, 6, side, side),
                      over ? QColor(0xff, 0xd8, 0xa8) : Qt::white);
            Add(PairName(name, over, true), image);
        }
    }

    // Ground only, used for the stretched strips and side frames.
    void Solid(const QString& name, QSize size, const Placement& at) { Add(name, Blank(size, at)); }
};

void MainWindowPictures(Catalog& c)
{
    c.Title("MainTitle", {800, kMainTitleHeight}, "Kestrix Reelhaven", 78, 14);
    c.Solid("MainBottom", {800, kMainBottomHeight}, {Ground::Bottom, 0, kMainBottomHeight});
    // Offset kMainTitleHeight on a strip of height 1 continues the title's fill down the side
    // frames.
    c.Solid("MainLeft", {12, 410}, {Ground::Title, kMainTitleHeight, 1}); // the title's last colour
    c.Solid("MainRight", {12, 410}, {Ground::Title, kMainTitleHeight, 1});

    c.Tool("btnSearchVideo", Glyph::Search, "Search");
    c.Tool("btnUpload", Glyph::Upload, "Upload");
    c.Tool("btnDownload", Glyph::Download, "Download");
    c.Tool("btnConvert", Glyph::Convert, "Convert");
    c.Tool("btnYoutubeManager", Glyph::Manager, "Manager");
    c.Tool("btnCapture", Glyph::Capture, "Capture");
    c.Tool("btnPlay", Glyph::Play, "Play");
    c.Tool("btnDeleteDuplicates", Glyph::Duplicates, "Duplicates");
    c.Tool("btnFilePulverizer", Glyph::Shred, "Shredder");

    const Placement titleTop{Ground::Title, 6, kMainTitleHeight};
    // Window buttons have no face, so only their hover state turns to flat accent.
    c.Small("btnMinimize", {13, 12}, Glyph::Minimize, titleTop, false);
    c.Small("btnExit", {13, 12}, Glyph::Close, titleTop, false);
    const Placement linkRow{Ground::Title, 82, kMainTitleHeight};
    const std::pair<const char*, Glyph> links[] = {
        {"LinkLog", Glyph::Log}, {"LinkHelp", Glyph::Help}, {"LinkAbout", Glyph::About}, {"LinkUpdate", Glyph::Update}};
    // The link icons get no hover state and are added as they are, without a Catalog builder.
    for (const auto& [name, glyph] : links) {
        QImage image = c.Blank({12, 12}, linkRow);
        DrawGlyph(image, glyph, QRectF(0.5, 0.5, 11, 11), kAccent);
        c.Add(name, image);
    }

    c.Small("btnSetUp", {22, 21}, Glyph::MoveUp, kOnBody, true);
    c.Small("btnSetDown", {22, 21}, Glyph::MoveDown, kOnBody, true);
    c.Small("bUp", {13, 13}, Glyph::ArrowUp, kOnBody, true);
    c.Small("bDown", {13, 13}, Glyph::ArrowDown, kOnBody, true);
    c.Small("bLeft", {13, 13}, Glyph::ArrowLeft, kOnBody, true);
    c.Small("bRight", {13, 13}, Glyph::ArrowRight, kOnBody, true);
    c.Thumb("bVBlock", {13, 34});
    c.Thumb("bHBlock", {34, 13});
    c.Track("bVTrack", {13, 16});
    c.Track("bHTrack", {16, 13});

    // y=8 in the 70-high bottom strip keeps the 55-high buttons within it (8+55=63). The unpaired
    // skip button at y=13 ends at 58 and is stored only as "btnSkip".
    const Placement start{Ground::Bottom, 8, kMainBottomHeight};
    c.Push("btnStart", {157, 55}, Glyph::Start, "Start", start);
    c.Push("btnStop", {157, 55}, Glyph::Stop, "Stop", start);
    c.Push("btnSkip", {193, 45}, Glyph::Skip, "Skip Task", {Ground::Bottom, 13, kMainBottomHeight}, false);
}

void SmallWindowPictures(Catalog& c)
{
    c.Title("LogTitle", {756, kSmallTitleHeight}, "Log", 6, 13);
    c.Solid("LogBottom", {756, 44}, {Ground::Bottom, 0, 44});
    c.Solid("LogFrame", {6, 300}, {Ground::Title, kSmallTitleHeight, 1});
    // y=9 in the 44-high log bottom fits the 26-high buttons (ends at 35).
    c.Push("btnClearLog", {98, 26}, Glyph::Clear, "Clear", {Ground::Bottom, 9, 44});
    c.Push("btnHide", {98, 26}, Glyph::Hide, "Hide", {Ground::Bottom, 9, 44});
    c.Small("btnClose", {13, 12}, Glyph::Close, {Ground::Title, 7, kSmallTitleHeight}, false);

    // The message title comes in three parts: the left one with the caption, then two plain title
    // pieces.
    c.Title("MsgTitleLeft", {160, kSmallTitleHeight}, "Kestrix Clipfolio", 6, 13);
    c.Solid("MsgTitleMid", {16, kSmallTitleHeight}, {Ground::Title, 0, kSmallTitleHeight});
    c.Solid("MsgTitleRight", {24, kSmallTitleHeight}, {Ground::Title, 0, kSmallTitleHeight});
    c.Push("btnOK", {98, 22}, Glyph::Check, "OK", kOnBody);
    c.Push("btnCancel", {98, 22}, Glyph::Cross, "Cancel", kOnBody);
    c.Push("btnYes", {108, 31}, Glyph::Check, "Yes", kOnBody);
    c.Push("btnNo", {108, 31}, Glyph::Cross, "No", kOnBody);
}

// The player: title strip in two parts (the caption, then a stretched fill),
// side frames, and the control bar with its buttons.
void PlayerPictures(Catalog& c)
{
    c.Title("PlayerTitle", {220, kSmallTitleHeight}, "Media Player", 6, 13);
    c.Solid("PlayerTitleFill", {16, kSmallTitleHeight}, {Ground::Title, 0, kSmallTitleHeight});
    c.Solid("PlayerFrame", {6, 300}, {Ground::Title, kSmallTitleHeight, 1});
    c.Solid("PlayerBar", {16, kPlayerBarHeight}, {Ground::Bottom, 0, kPlayerBarHeight});
    // y=24 in the 58-high bar places the 28-high faces at rows 24 to 52.
    const Placement row{Ground::Bottom, 24, kPlayerBarHeight};
    c.Face("ImageEx_OpenFile", {40, 28}, Glyph::Open, row);
    c.Face("Video_Continue", {40, 28}, Glyph::Start, row);
    c.Face("Button_PasuePlay", {40, 28}, Glyph::Pause, row);
    c.Face("Button_VideoStop", {40, 28}, Glyph::Stop, row);
}

// The capture window's small snapshot buttons.
void CapturePictures(Catalog& c)
{
    c.Face("ImageEx_DeleteSnapShot", {28, 24}, Glyph::Cross, kOnBody);
    c.Face("ImageEx_GotoDir", {28, 24}, Glyph::Open, kOnBody);
}

// Buttons of the tool windows; each window stretches them to its own size.
void ToolWindowPictures(Catalog& c)
{
    const std::pair<const char*, const char*> buttons[] = {
        {"btnASet", "Settings"}, {"btnClearAllURL", "Clear URLs"}, {"btnAddDownloadTask", "Download"},
        {"btnAddUploadTask", "Upload"}, {"btnChangePW", "Password"}, {"btnClearUserInfo", "Clear"},
        {"btnDelete", "Delete"}, {"btnEdit", "Edit"}, {"btnMyYoutubeUploadedVideos", "My Videos"},
        {"btnNewWindow", "New Window"}, {"btnOnlineWatch", "Watch"}, {"btnSetDefault", "Default"},
        {"btnSignIn", "Sign In"}, {"btnSignOut", "Sign Out"}, {"btnStartSearch", "Search"},
        {"btnStopSearch", "Stop"}, {"btnSubmit", "Submit"}, {"btnUpdate", "Update"}, {"BackButton", "Back"},
        {"ExportButton", "Export"}, {"FinishButton", "Finish"}, {"ReplayButton", "Replay"},
        {"ScanNowButton", "Scan Now"}, {"SnapShotButton", "Snapshot"}, {"StartButton", "Start"},
        {"StopButton", "Stop"}};
    // Every tool button shares one 110x28 glyphless, centred look.
    for (const auto& [name, caption] : buttons)
        c.Push(name, {110, 28}, Glyph::None, caption, kOnBody);
    // Tab faces: "PageDown" marks the active tab, "PageUp" the others.
    for (const auto& [name, active] : {std::pair{"PageDown", true}, std::pair{"PageUp", false}}) {
        QImage tab = c.Blank({160, 24}, kOnBody);
        // The active flag goes in as the hover state, so the active tab has the hover face. The
        // face is one pixel narrower, leaving the last column as ground.
        DrawButtonFace(tab, tab.rect().adjusted(0, 0, -1, 0), active);
        c.Add(name, tab);
    }
    QImage bar(8, 16, QImage::Format_RGB32);
    bar.fill(kAccent);
    c.Add("ProgressbarLeft", bar);

    // The 32 px icon goes through the same painter that ApplicationIcon exports.
    c.Add("AppIcon", ApplicationIcon(32));
}
} // namespace

QImage ApplicationIcon(int size)
{
    QImage icon(size, size, QImage::Format_RGB32);
    FillGround(icon, Ground::Title, 0, size);
    // The margin is 3/32 of the side: at 32 px the mark is 26 px square at (3,3), and at 16 px it
    // is 13 px at (1.5,1.5).
    const double margin = size * 3.0 / 32;
    DrawGlyph(icon, Glyph::Play, QRectF(margin, margin, size - 2 * margin, size - 2 * margin), kAccent);
    return icon;
}

std::vector<SkinPicture> RenderSkin()
{
    // The painters append in this order, which fixes the order of the returned list.
    Catalog catalog;
    MainWindowPictures(catalog);
    SmallWindowPictures(catalog);
    ToolWindowPictures(catalog);
    PlayerPictures(catalog);
    CapturePictures(catalog);
    return std::move(catalog.pictures);
}
