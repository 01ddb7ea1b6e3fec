// Saves pictures of the search window and the start-up panel for a person to
// look at: runs only when CLIPFOLIO_SCREENSHOT_DIR names a folder (e.g. under
// Xvfb with the xcb platform).
#include "SearchFixture.h"
#include "ui/search/PopBox.h"
#include "ui/search/SearchWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>

using namespace FakeSearchPages;

namespace {
// Waits for the window to be exposed and then 200 ms more, so pending paints can land before the
// widget's own rendering is saved as <dir>/<name>.png. A window that never shows is recorded as a
// failure, but the picture is still taken.
void Save(QWidget& window, const QString& name)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);
    window.grab().save(qEnvironmentVariable("CLIPFOLIO_SCREENSHOT_DIR") + "/" + name + ".png");
}

// A thumbnail that differs from video to video.
QByteArray Thumbnail(const QString& vid)
{
    QImage image(120, 90, QImage::Format_RGB32);
    // The hue comes from the id's hash taken modulo 360, which keeps it in range for fromHsv.
    // Different ids usually get different colours, and the id is also written in the middle so
    // each picture can be told apart.
    image.fill(QColor::fromHsv(int(qHash(vid) % 360), 120, 200));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, vid);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}
// The video a thumbnail path is for: /vi/VID/default.jpg or /VID.jpg.
QString ShownName(const QString& path)
{
    // For "/vi/dQw4/default.jpg", section 2 of the '/'-split is "dQw4". For "/clip.jpg", the last
    // section is "clip.jpg", and chopped(4) removes ".jpg" to give "clip".
    return path.startsWith("/vi/") ? path.section('/', 2, 2) : path.section('/', -1).chopped(4);
}
} // namespace

class SearchScreenshots : public SearchUiTest {
protected:
    void SetUp() override
    {
        // The skip comes before the base SetUp, so without the variable no folder, pictures or
        // main window are made.
        if (qEnvironmentVariableIsEmpty("CLIPFOLIO_SCREENSHOT_DIR"))
            GTEST_SKIP() << "CLIPFOLIO_SCREENSHOT_DIR not set";
        SearchUiTest::SetUp();
        // One route answers both thumbnail forms, "/vi/ID/default.jpg" and a single-segment
        // "/ID.jpg". Each gets a picture labelled with its id.
        site.Route("GET", "", QRegularExpression("/(vi/[^/]+/default|[^/]+)\\.jpg"),
                   [](const RecordedRequest& request, httplib::Response& response) {
                       response.set_content(Thumbnail(ShownName(request.Path)).toStdString(), "image/jpeg");
                   });
    }
};

TEST_F(SearchScreenshots, SearchWindowPagesAndPanel)
{
    AddYouTubeSearch(site, [](int page) {
        return page == 1 ? "<html>" + YouTubeBlock("dQw4", "Skateboarding dog tricks compilation", "Watch the dog ride")
                               + YouTubeBlock("Xy12", "A very long title of a video about cooking pasta the Italian "
                                                      "way with tomatoes, garlic, basil and a lot of olive oil",
                                              "<b>Not bold</b> & plain text")
                               + "</html>"
                         : YouTubeNoResultsPage("x");
    });
    auto* window = TForm_SearchVideo::Open(*main);
    // While a search runs: the busy picture, and placeholders until thumbnails come.
    site.HoldAnswer("", "/vi/dQw4/default.jpg", {});
    site.HoldAnswer("", "/vi/Xy12/default.jpg", {});
    // The held Yahoo first page keeps the keyword search running. The grid then shows YouTube's
    // two rows with placeholders, because their thumbnails are held too, next to the busy picture.
    site.HoldAnswer("", "/search/video?p=dog+tricks&ei=utf-8&fr=sfp&vf=avi&vf=mpeg&vf=qt&vf=msmedia&vf=realmedia"
                        "&tnr=20&b=1&vm=p", {});
    window->KeywordBox()->setText("dog tricks");
    window->StartKeywordSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Grid()->Rows().rowCount() == 2; }, 10000));
    Save(*window, "search-running");
    // The search is stopped before the held bodies are released, and the wait lets their thumbnail
    // fetches drain before the next run.
    window->StopKeywordSearch();
    site.ReleaseHeldBodies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->RunningThumbnails() == 0; }, 10000));
    // New routes make the second run answer at once: YouTube's two rows, plus "clip" and "surf"
    // from Yahoo, give the four rows waited for below.
    site.Route("GET", "", QRegularExpression("/(vi/[^/]+/default|[^/]+)\\.jpg"),
               [](const RecordedRequest& request, httplib::Response& response) {
                   response.set_content(Thumbnail(ShownName(request.Path)).toStdString(), "image/jpeg");
               });
    site.Route("GET", "", QRegularExpression("/search/video\\?.*"), [](const RecordedRequest&, httplib::Response& response) {
        response.set_content(YahooPage({"clip", "surf"}).toStdString(), "text/html");
    });
    window->StartKeywordSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Grid()->Rows().rowCount() == 4 && window->RunningThumbnails() == 0; }, 10000));
    Save(*window, "search-keyword-page");

    // Each category code gives two ids. For c=10 they are "pop10a" and "pop10b", so one category
    // fills two rows.
    site.Route("GET", "", QRegularExpression("/browse\\?.*"), [](const RecordedRequest& request, httplib::Response& response) {
        const QString c = request.QueryValue("c");
        response.set_content(YouTubePage({"pop" + c + "a", "pop" + c + "b"}).toStdString(), "text/html");
    });
    window->ShowKeywordPage(false);
    window->CategoryList()->setCurrentText("Music");
    window->StartBrowseSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->BrowseSearching() && window->RunningThumbnails() == 0 && window->Grid()->Rows().rowCount() == 2; }, 10000));
    Save(*window, "search-browse-page");
    window->close();

    // Page 1 of each of the seven lists holds eight ids, for category 1, "Today" and "US".
    for (const char* list : {"rf", "bzb", "md", "mp", "mf", "pop", "mr"})
        site.Page("", QString("/browse?s=%1&t=Today&c=1&cr=US&p=1").arg(list),
                  YouTubePage(PageVids(list, 1, 8)));
    TForm_PopBox panel(*main);
    // The page timer is called directly to load the lists. The wait is for the seventh grid to
    // hold eight rows, with the ImageTries of its last row at -1.
    panel.OnPageTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Grid(6)->Rows().rowCount() == 8 && panel.Grid(6)->Rows().Row(7).ImageTries == -1; }, 10000));
    // The show timer starts the panel's slide; the picture is taken only after Sliding() turns
    // false.
    panel.OnShowTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.Sliding(); }, 10000));
    Save(panel, "start-up-panel");
}
