/*
 * Renders the two program files the tool bundles: a JPEG placeholder frame and an endlessly
 * looping GIF of a turning dot ring. Placeholder and BusyFrame paint with QPainter and the skin
 * painter's glyphs and colours. Jpeg encodes through a QBuffer, and BusyGif writes frames with
 * giflib into a QByteArray through the AppendBytes output callback. Every encoding failure returns
 * an empty byte array rather than partial data, and RenderProgramFiles passes that on unchanged.
 */
#include "ProgramFiles.h"

#include "SkinPainter.h"

#include <QBuffer>
#include <QPainter>
#include <QtMath>

#include <gif_lib.h>

#include <memory>

using namespace Skin;

namespace {
// Quality 90; a failed save returns an empty array instead of whatever bytes were written.
QByteArray Jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "JPG", 90) ? bytes : QByteArray();
}

// A film frame with a play mark: what a row shows until its thumbnail comes.
QImage Placeholder()
{
    // Sprocket holes run along rows y=4 and y=80 every 14 px from x=4, giving 9 per row (the last
    // at x=116). The 32 px play glyph at (44,29) has its centre at (60,45), the middle of the
    // 120x90 frame.
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(QColor(0x2a, 0x2f, 0x38));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x44, 0x4b, 0x57));
    for (int x = 4; x < 120; x += 14) {
        p.drawRect(x, 4, 8, 6);
        p.drawRect(x, 80, 8, 6);
    }
    // The painter is ended before DrawGlyph paints the same image, since a paint device takes only
    // one active painter at a time.
    p.end();
    DrawGlyph(image, Glyph::Play, QRectF(44, 29, 32, 32), QColor(0xd9, 0xdf, 0xe7));
    return image;
}

// The busy picture's frames: a ring of dots whose bright dot goes round.
constexpr int kBusySize = 32;
constexpr int kBusyDots = 8;

// Dot positions lie on a circle of radius 11 around (16,16). A dot's age counts the frames since
// it was bright. In frame 2, dot 2 has age 0 and dot 0 has age 2; each extra step of age shrinks
// the radius by 0.2, from 3.2 down to 1.8 at age 7, and lightens the grey by 12 more percent.
QImage BusyFrame(int frame, const QVector<QRgb>& palette)
{
    QImage image(kBusySize, kBusySize, QImage::Format_RGB32);
    image.fill(kBody);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int dot = 0; dot < kBusyDots; ++dot) {
        // Adding kBusyDots keeps the left operand non-negative, because % on a negative int gives
        // a negative result in C++.
        const int age = (frame - dot + kBusyDots) % kBusyDots; // 0: the bright one
        const double angle = 2 * M_PI * dot / kBusyDots;
        const QPointF centre(16 + 11 * std::cos(angle), 16 + 11 * std::sin(angle));
        const QColor colour = age == 0 ? kAccent : QColor(0x4a, 0x5a, 0x70).lighter(100 + age * 12);
        p.setBrush(colour);
        p.drawEllipse(centre, 3.2 - age * 0.2, 3.2 - age * 0.2);
    }
    p.end();
    // Each pixel maps to the nearest entry of the same palette that BusyGif writes as the GIF
    // colour map, so the scanline bytes are valid indices into it. ThresholdDither keeps flat
    // areas free of dither noise.
    return image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

// giflib output callback. UserData is the QByteArray given to EGifOpen; returning the full length
// reports every byte as written.
int AppendBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// Closes the GIF when BusyGif returns early; the close error is ignored on those paths.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

// An endlessly looping GIF of the busy frames, 80 ms each.
QByteArray BusyGif()
{
    QVector<QRgb> palette;
    // Index i maps to red i/36, green i/6%6 and blue i%6, each times 51, so index 215 is white.
    // The 40 greys step by 6 from 0 to 234.
    for (int i = 0; i < 256; ++i) // a 6x6x6 colour cube and greys
        palette << (i < 216 ? qRgb(i / 36 * 51, i / 6 % 6 * 51, i % 6 * 51) : qRgb((i - 216) * 6, (i - 216) * 6, (i - 216) * 6));
    // Overwriting these two cube entries makes kBody and kAccent exact palette colours, so the
    // background and the bright dot keep their exact colours after conversion.
    palette[215] = kBody.rgb();
    palette[214] = kAccent.rgb();

    QByteArray bytes;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, AppendBytes, &error));
    if (!gif)
        return {};
    std::vector<GifColorType> colours;
    for (QRgb rgb : palette)
        colours.push_back({GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))});
    // 89a for the loop and frame delay extensions; the header is written with the screen.
    EGifSetGifVersion(gif.get(), true);
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    // screen is false when the colour map could not be made or the screen descriptor was refused.
    // Colour resolution is 8 and the background index is 0.
    const bool screen = map && EGifPutScreenDesc(gif.get(), kBusySize, kBusySize, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    if (!screen)
        return {};
    GifByteType loop[3] = {1, 0, 0}; // loop count 0: for ever
    // Netscape application extension: leader, the 11-byte identifier, then sub-block id 1 with a
    // 16-bit loop count, then the trailer.
    if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) != GIF_OK
        || EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0") != GIF_OK
        || EGifPutExtensionBlock(gif.get(), 3, loop) != GIF_OK || EGifPutExtensionTrailer(gif.get()) != GIF_OK)
        return {};
    for (int frame = 0; frame < kBusyDots; ++frame) {
        // A delay of 8 hundredths gives 80 ms per frame. Every frame covers the whole 32x32
        // screen, so its disposal leaves no area visible from the frame below.
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, 8, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        QImage image = BusyFrame(frame, palette);
        // A null local colour map makes the frame use the global palette; frames are not
        // interlaced.
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK
            || EGifPutImageDesc(gif.get(), 0, 0, kBusySize, kBusySize, false, nullptr) != GIF_OK)
            return {};
        // Rows of the Indexed8 image are palette indices. A 32-byte row needs no padding.
        for (int y = 0; y < kBusySize; ++y)
            if (EGifPutLine(gif.get(), image.scanLine(y), kBusySize) != GIF_OK)
                return {};
    }
    // Ownership is released first so GifCloser cannot close the file a second time. The explicit
    // close writes the trailer, and its result is checked.
    if (EGifCloseFile(gif.release(), &error) != GIF_OK)
        return {};
    return bytes;
}
} // namespace

// A file whose encoding failed is still listed, with empty bytes.
std::vector<ProgramFile> RenderProgramFiles()
{
    return {{"VideoImg.jpg", Jpeg(Placeholder())}, {"search.gif", BusyGif()}};
}
