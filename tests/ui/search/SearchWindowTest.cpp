/*
 * Drives the search window through its own widgets against the fake YouTube and Yahoo sites. Each
 * test opens a fresh window in SetUp, types a keyword or picks a browse list, presses buttons with
 * simulated clicks, and then waits with the event loop running until the grid, the counters or the
 * recorded requests reach the state it checks. Held answers on the fake site stop a search part
 * way, so busy states, stopping and late arrivals can be seen; ReleaseHeldBodies then lets them
 * finish. The window is held in a QPointer, so a test that closes it can see it freed, and
 * TearDown deletes only what is left.
 */
#include "ui/search/SearchWindow.h"

#include "SearchFixture.h"
#include "core/app/Settings.h"
#include "core/download/VideoCodes.h"
#include "core/download/VideoSites.h"
#include "core/search/SearchAddresses.h"
#include "core/search/ThumbnailFetches.h"
#include "ui/app/ImageEx.h"
#include "ui/search/ResultActions.h"
#include "ui/tasks/ToolWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QApplication>
#include <QPointer>
#include <QScreen>

using namespace FakeSearchPages;
using namespace std::chrono_literals;

namespace {
void Click(QWidget* widget)
{
    // Clicks the middle of the widget, which is where the buttons and check boxes take the press.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Path and query of an "http://" address.
QString TargetOf(const QString& address)
{
    return address.mid(address.indexOf('/', 7));
}

// Ends any YouTube search on its first page whatever the page number, since every page is the
// no-results page.
QByteArray YouTubeEnd(int)
{
    return YouTubeNoResultsPage("x");
}
} // namespace

class SearchWindowTest : public SearchUiTest {
protected:
    void SetUp() override
    {
        SearchUiTest::SetUp();
        // Open builds and shows a new window over the main window; the QPointer clears itself if
        // the window frees itself.
        window = TForm_SearchVideo::Open(*main);
    }
    void TearDown() override
    {
        // If a test already closed and freed the window, data() is null and the delete does
        // nothing.
        delete window.data();
        SearchUiTest::TearDown();
    }
    // The engine boxes are set before the keyword is typed, and the search starts from a real
    // click on the Start button.
    void Search(const QString& keyword, bool youtube = true, bool yahoo = true)
    {
        window->YouTubeBox()->setChecked(youtube);
        window->YahooBox()->setChecked(yahoo);
        window->KeywordBox()->setText(keyword);
        Click(window->StartButton());
    }
    bool WaitForIdle()
    {
        // Idle means neither the keyword search nor the browse run is active.
        return QTest::qWaitFor([this] { return !window->KeywordSearching() && !window->BrowseSearching(); }, 10000);
    }
    const VideoResultGrid& Grid() const { return *window->Grid(); }
    // Column 1 of the row is made current; Watch, Add Task and the grid menu act on the current
    // row.
    void Focus(int row) { window->Grid()->setCurrentIndex(window->Grid()->model()->index(row, 1)); }

    QPointer<TForm_SearchVideo> window;
};

TEST_F(SearchWindowTest, OpensCentredWithTheKeywordBoxReady)
{
    EXPECT_TRUE(window->isVisible());
    // The rows are 90 high, the same as the 120×90 thumbnails the fixture makes. The category list
    // has 16 entries, "All" and then the single categories.
    EXPECT_EQ(window->size(), QSize(693, 483));
    EXPECT_EQ(window->focusWidget(), window->KeywordBox());
    EXPECT_EQ(window->CountLabel()->text(), "File Counts: 0");
    EXPECT_TRUE(window->YouTubeBox()->isChecked());
    EXPECT_TRUE(window->YahooBox()->isChecked());
    EXPECT_FALSE(window->SafeSearchBox()->isChecked());
    EXPECT_EQ(window->CategoryList()->itemText(0), "All");
    EXPECT_EQ(window->CategoryList()->count(), 16);
    EXPECT_TRUE(window->Grid()->isColumnHidden(VideoResultModel::sitetype));
    EXPECT_EQ(window->Grid()->verticalHeader()->defaultSectionSize(), 90);
}

TEST_F(SearchWindowTest, KeywordGoesOutEncodedToBothEngines)
{
    AddYouTubeSearch(site, YouTubeEnd);
    AddYahooSearch(site, [](int) { return YahooNoResultsPage("x"); });
    const struct {
        QString typed, sent;
    } cases[] = {{"  a b&c ", "a+b%26c"}, {"café", "caf%C3%A9"}};
    for (const auto& c : cases) {
        Search(c.typed);
        ASSERT_TRUE(WaitForIdle());
        EXPECT_TRUE(Targets("/results").constLast().startsWith("/results?search_query=" + c.sent + "&page=1&"))
            << Targets("/results").constLast().toStdString();
        EXPECT_TRUE(Targets("/search/video").constLast().startsWith("/search/video?p=" + c.sent + "&"));
    }
    // Both engines answer "no results" on page 1, so each search costs one request per engine: two
    // searches give two serials and four requests.
    EXPECT_EQ(window->SearchSerial(), 2);
    // An empty keyword starts nothing.
    Search("   ");
    EXPECT_EQ(window->SearchSerial(), 2);
    // The blank keyword adds neither a serial nor a request.
    EXPECT_EQ(site.Requests().size(), 4);
}

TEST_F(SearchWindowTest, BothEnginesFillOneGridAndTheWindowIdlesWhenBothEnded)
{
    // YouTube gives two ids on pages 1 and 2 and ends on page 3, which makes the three /results
    // requests waited for. Yahoo gives its two ids on page 1 only.
    AddYouTubeSearch(site, [](int page) { return page <= 2 ? YouTubePage(PageVids("yt", page, 2)) : YouTubeEnd(page); });
    AddYahooSearch(site, [](int page) { return page == 1 ? YahooPage(PageVids("ya", 1, 2)) : YahooNoResultsPage("x"); });
    const QString yahooFirst = TargetOf(YahooSearchAddress(YahooVideoSearchHost(), "clips", 1, false));
    // The target is built with the same address function as the window, so the hold catches
    // Yahoo's first page exactly.
    site.HoldAnswer("", yahooFirst, YahooPage(PageVids("ya", 1, 2)));

    Search("clips");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Grid().Rows().rowCount() == 4; }, 10000));
    ASSERT_TRUE(WaitForRequest("/search/video"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.CountRequests("/results") == 3; }, 10000));
    // YouTube is done; Yahoo's first page is still on its way.
    EXPECT_TRUE(window->KeywordSearching());
    EXPECT_TRUE(window->StopButton()->isVisible());
    EXPECT_FALSE(window->KeywordBox()->isEnabled());

    site.ReleaseHeldBodies();
    ASSERT_TRUE(WaitForIdle());
    // YouTube's rows come first because Yahoo's page was held until after YouTube had finished.
    EXPECT_EQ(Column(Grid(), &TVideoSearchResult::vid), PageVids("yt", 1, 2) + PageVids("yt", 2, 2) + PageVids("ya", 1, 2));
    EXPECT_EQ(Column(Grid(), &TVideoSearchResult::sitetype),
              QStringList({"youtube", "youtube", "youtube", "youtube", "yahoo", "yahoo"}));
    EXPECT_EQ(window->CountLabel()->text(), "File Counts: 6");
    EXPECT_TRUE(window->StartButton()->isVisible());
    EXPECT_TRUE(window->KeywordBox()->isEnabled());
    // Once both engines end, the busy picture has no movie.
    EXPECT_TRUE(window->BusyPicture()->movie() == nullptr);
}

TEST_F(SearchWindowTest, TheOnlyCheckedEngineStaysChecked)
{
    // Unchecking Yahoo works while YouTube is still checked. Clicking YouTube while it is the only
    // checked box leaves it checked. Once Yahoo is checked again, YouTube can be unchecked.
    Click(window->YahooBox());
    EXPECT_FALSE(window->YahooBox()->isChecked());
    Click(window->YouTubeBox());
    EXPECT_TRUE(window->YouTubeBox()->isChecked());
    Click(window->YahooBox());
    Click(window->YouTubeBox());
    EXPECT_FALSE(window->YouTubeBox()->isChecked());
    EXPECT_TRUE(window->YahooBox()->isChecked());
}

TEST_F(SearchWindowTest, LateThumbnailsOfAnEarlierSearchAreDropped)
{
    const QByteArray oldPicture = Jpeg(Qt::red);
    const QByteArray newPicture = Jpeg(Qt::blue);
    AddYouTubeSearch(site, [](int page) { return page == 1 ? YouTubePage({"old"}) : YouTubeEnd(page); });
    // The old search's thumbnail is held, so the first search can end while that fetch is still
    // open.
    site.HoldBody("", "/vi/old/default.jpg", oldPicture);
    Search("first", true, false);
    ASSERT_TRUE(WaitForRequest("/vi/old/default.jpg"));
    ASSERT_TRUE(WaitForIdle());

    AddYouTubeSearch(site, [](int page) { return page == 1 ? YouTubePage({"new"}) : YouTubeEnd(page); });
    site.Page("", "/vi/new/default.jpg", newPicture, "image/jpeg");
    Search("second", true, false);
    // The second search fills its only row with the blue picture before the red one is let go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Grid().Rows().rowCount() == 1 && Grid().Rows().Row(0).ImageBytes == newPicture; }, 10000));

    // Releasing the first search's picture must not overwrite the row that now belongs to "new".
    site.ReleaseHeldBodies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->RunningThumbnails() == 0; }, 10000));
    EXPECT_EQ(Grid().Rows().Row(0).Result.vid, "new");
    EXPECT_EQ(Grid().Rows().Row(0).ImageBytes, newPicture);
}

TEST_F(SearchWindowTest, BrokenAndHugeThumbnailsLeaveThePlaceholder)
{
    const QByteArray placeholder = ReadProgramFile(kPlaceholderPictureFile);
    ASSERT_FALSE(placeholder.isEmpty());
    QImage huge(5000, 5000, QImage::Format_RGB32);
    huge.fill(Qt::white);
    QByteArray hugeJpeg;
    QBuffer buffer(&hugeJpeg);
    buffer.open(QIODevice::WriteOnly);
    // Quality 10 keeps the file small while the picture is 5000 by 5000. The "big" row covers a
    // body one byte over kMaxThumbnailBytes, "cut" covers a JPEG cut to 200 bytes, "html" covers a
    // body that is not a picture, and "gone" has no page at all.
    huge.save(&buffer, "JPG", 10);
    site.Page("", "/vi/html/default.jpg", "<html>not a picture</html>");
    site.Page("", "/vi/cut/default.jpg", Jpeg(Qt::green).left(200), "image/jpeg");
    site.Page("", "/vi/huge/default.jpg", hugeJpeg, "image/jpeg");
    site.Page("", "/vi/big/default.jpg", QByteArray(kMaxThumbnailBytes + 1, 'x'), "image/jpeg");
    AddYouTubeSearch(site, [](int page) {
        return page == 1 ? YouTubePage({"html", "cut", "huge", "big", "gone"}) : YouTubeEnd(page);
    });
    Search("bad", true, false);
    ASSERT_TRUE(WaitForIdle());
    // The wait covers every fetch, including the request for "gone", before each of the five rows
    // is checked for the placeholder bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->RunningThumbnails() == 0 && site.CountRequests("/vi/gone/default.jpg") == 1; }, 10000));
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Grid().Rows().Row(row).ImageBytes, placeholder) << row;
    // Paints the rows once with the placeholder pictures in place.
    window->Grid()->viewport()->repaint();
}

TEST_F(SearchWindowTest, TitlesAreShownAsPlainText)
{
    const QString title = "<b>bold</b> <a href=\"http://evil.example/\">link</a>";
    AddYouTubeSearch(site, [&](int page) {
        // The page carries the title HTML-escaped, with &quot; turned into an apostrophe.
        return page == 1 ? "<html>" + YouTubeBlock("v1", title.toHtmlEscaped().replace("&quot;", "'")) + "</html>"
                         : YouTubeEnd(page);
    });
    Search("html", true, false);
    ASSERT_TRUE(WaitForIdle());
    ASSERT_EQ(Grid().Rows().rowCount(), 1);
    const QModelIndex cell = Grid().model()->index(0, VideoResultModel::Title);
    // The markup reaches the cell as the characters &lt;b&gt; rather than as bold text, and the
    // cell sets no tooltip.
    EXPECT_TRUE(cell.data().toString().contains("&lt;b&gt;"));
    EXPECT_FALSE(cell.data(Qt::ToolTipRole).isValid());
}

TEST_F(SearchWindowTest, AllCategoriesBrowseFifteenListsInTurnAndStopSkipsTheRest)
{
    // Every list gives one video on page 1 and repeats it on page 2.
    site.Route("GET", "", QRegularExpression("/browse\\?.*"), [](const RecordedRequest& request, httplib::Response& response) {
        // Every list and every page answers with the single id "c<code>", so page 2 repeats page
        // 1. Each category is asked for pages 1 and 2 and gives one row.
        response.set_content(YouTubePage({"c" + request.QueryValue("c")}).toStdString(), "text/html");
    });
    window->ShowKeywordPage(false);
    window->ListTypeList()->setCurrentText("Most Viewed");
    window->PeriodList()->setCurrentText("This Week");
    Click(window->StartBrowseButton());
    ASSERT_TRUE(WaitForIdle());
    QStringList expected;
    for (const RVideoItemCode& category : VideoCategoryTable)
        for (int page : {1, 2})
            expected << QString("/browse?s=mp&t=w&c=%1&cr=US&p=%2").arg(category.Code).arg(page);
    EXPECT_EQ(Targets("/browse"), expected);
    // Fifteen categories, one row each: the repeat on page 2 adds no row.
    EXPECT_EQ(Grid().Rows().rowCount(), 15);
    EXPECT_EQ(window->CountLabel()->text(), "File Counts: 15");

    const QString fourth = QString("/browse?s=mp&t=w&c=%1&cr=US&p=1").arg(VideoCategoryTable[3].Code);
    // The fourth category's first page is held, so the second run stops after the rows of the
    // first three categories.
    site.HoldAnswer("", fourth, YouTubePage({"late"}));
    Click(window->StartBrowseButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Targets("/browse").constLast() == fourth; }, 10000));
    EXPECT_FALSE(window->KeywordPageLabel()->isVisible());
    Click(window->StopBrowseButton());
    EXPECT_FALSE(window->BrowseSearching());
    EXPECT_TRUE(window->StartBrowseButton()->isVisible());
    EXPECT_TRUE(window->KeywordPageLabel()->isVisible());
    // The second run started from an empty grid and got only the first three categories' rows
    // before Stop.
    EXPECT_EQ(Grid().Rows().rowCount(), 3);
    // Thumbnails of the rows shown may still arrive; no further list page may.
    const QStringList browsed = Targets("/browse");
    site.ReleaseHeldBodies();
    // The held answer arrives after Stop and must not lead to a request for the next list.
    QTest::qWait(100); // a stopped run's next request, if any, would follow at once
    EXPECT_EQ(Targets("/browse"), browsed);
    EXPECT_EQ(Grid().Rows().rowCount(), 3);
}

TEST_F(SearchWindowTest, AddTaskProposesTheRowsFileAndQueuesItWhenConfirmed)
{
    AddYouTubeSearch(site, [](int page) {
        // A title with '/', ':', a space and '?' gives the file name "a_b__c_". An empty title
        // falls back to "yt_" followed by the id.
        return page == 1 ? "<html>" + YouTubeBlock("T1", "a/b: c?") + YouTubeBlock("X", "") + "</html>"
                         : YouTubeEnd(page);
    });
    AddYahooSearch(site, [](int page) { return page == 1 ? YahooPage({"clip"}) : YahooNoResultsPage("x"); });
    Search("names");
    ASSERT_TRUE(WaitForIdle());
    const QStringList vids = Column(Grid(), &TVideoSearchResult::vid);
    ASSERT_EQ(vids.size(), 3);
    const QString folder = CommonVideosFolder();
    double opacityDuringDialog = 0;
    // Wraps the fixture's hook to note the search window's opacity while the dialog is open, then
    // records the task as before.
    main->OpenTaskDialog = [&, record = main->OpenTaskDialog](QWidget* opener, TaskDialogRequest& request) {
        opacityDuringDialog = window->windowOpacity();
        return record(opener, request);
    };
    const struct {
        QString vid;
        QStringList task;
    } cases[] = {
        {"T1", {"http://www.youtube.com/watch?v=T1", folder + "a_b__c_.flv", ".flv", ".flv"}},
        {"X", {"http://www.youtube.com/watch?v=X", folder + "yt_X.flv", ".flv", ".flv"}},
        {"clip", {YahooFileAddress("clip"), folder + "clip.wmv", ".wmv", ".wmv"}},
    };
    for (const auto& c : cases) {
        Focus(int(vids.indexOf(c.vid)));
        Click(window->AddTaskButton());
        ASSERT_FALSE(proposed.isEmpty());
        EXPECT_EQ(proposed.takeLast(), c.task);
        // While the dialog is open the window is at 140/255 opacity; afterwards it is back to
        // full.
        EXPECT_NEAR(opacityDuringDialog, 140 / 255.0, 0.01);
        EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
    }
    // confirm is still false here, so none of the three proposals is queued.
    EXPECT_EQ(main->Tasks().Count(), 0);

    // With confirm set and the main window hidden, a double click on the Yahoo row queues its task
    // and shows the main window again.
    confirm = true;
    main->hide();
    const QPoint cell =
        window->Grid()->visualRect(window->Grid()->model()->index(int(vids.indexOf("clip")), 1)).center();
    QTest::mouseClick(window->Grid()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(window->Grid()->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(proposed.takeLast().value(1), folder + "clip.wmv");
    EXPECT_EQ(main->Tasks().Count(), 1);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(SearchWindowTest, WatchOnlineOpensTheRowsAddress)
{
    AddYouTubeSearch(site, [](int page) { return page == 1 ? YouTubePage({"w1"}) : YouTubeEnd(page); });
    AddYahooSearch(site, [](int page) {
        // A page may name any address as the video file.
        const QByteArray local = R"({"VideoID":"y2","originalTitle":"t","originalDescription":"d",)"
                                 R"("ObjectUrl":"file:\/\/\/home\/run.desktop","ThumbnailURL":""})";
        // Adds a third item, "y2", to Yahoo's page by splicing it before the closing "];". Its
        // ObjectUrl is a local file address.
        return page == 1 ? YahooPage({"y1"}).replace("];", "," + local + "];") : YahooNoResultsPage("x");
    });
    Search("watch");
    ASSERT_TRUE(WaitForIdle());
    // A grid that took the focus may have made its first row current.
    window->Grid()->selectionModel()->clearCurrentIndex();
    Click(window->WatchButton()); // no focused row: nothing
    EXPECT_TRUE(shell.opened.isEmpty());
    // Pages of the two engines arrive in either order.
    const QStringList vids = Column(Grid(), &TVideoSearchResult::vid);
    ASSERT_EQ(vids.size(), 3);
    EXPECT_EQ(Grid().Rows().Row(int(vids.indexOf("y2"))).Result.fileurl, "file:///home/run.desktop");
    for (const QString vid : {"w1", "y1", "y2"}) {
        Focus(int(vids.indexOf(vid)));
        Click(window->WatchButton());
    }
    EXPECT_EQ(shell.opened, QStringList({"http://www.youtube.com/watch?v=w1", YahooFileAddress("y1")}));

    // "Refresh Image" asks for the focused row's thumbnail again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->RunningThumbnails() == 0; }, 10000));
    const int asked = site.CountRequests("/vi/w1/default.jpg");
    Focus(int(vids.indexOf("w1")));
    // The grid menu has one action; triggering it on the focused row asks the site for that
    // thumbnail one more time.
    ASSERT_EQ(window->GridMenu()->actions().size(), 1);
    window->GridMenu()->actions().constFirst()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return site.CountRequests("/vi/w1/default.jpg") == asked + 1; }, 10000));
}

TEST_F(SearchWindowTest, ClosingStopsTheSearchesAndFreesTheWindow)
{
    // YouTube never runs out of pages, so only stopping ends this search; its first page is held.
    AddYouTubeSearch(site, [](int page) { return YouTubePage(PageVids("v", page, 1)); });
    const QString first = TargetOf(YouTubeSearchAddress(YouTubeHost(), "slow", 1, false));
    site.HoldAnswer("", first, YouTubePage({"late"}));
    Search("slow", true, false);
    ASSERT_TRUE(WaitForRequest("/results"));
    window->close();
    // Closing frees the window, which the QPointer shows as null.
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 5000);
    site.ReleaseHeldBodies();
    QTest::qWait(100); // the stopped search's next request, if any, would follow at once
    // Only the held first page was ever asked for; the closed search made no further request.
    EXPECT_EQ(site.CountRequests("/results"), 1);
}

TEST_F(SearchUiTest, MainWindowSearchButtonOpensIndependentSearchWindows)
{
    // Routes tool requests to the real tool-window opener, so the Search command builds real
    // search windows.
    main->OpenToolWindow = [this](ToolWindow window, const QString& file) {
        return OpenToolWindowFor(window, *main, file);
    };
    main->show();
    QList<QPointer<TForm_SearchVideo>> windows;
    for (int i = 0; i < 2; ++i) {
        main->OpenTool(ToolWindow::Search);
        TForm_SearchVideo* window = nullptr;
        // Finds the top-level search window that is not already in the list, that is, the one just
        // opened.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* search = qobject_cast<TForm_SearchVideo*>(top); search && !windows.contains(search))
                window = search;
        ASSERT_TRUE(window);
        windows << window;
        EXPECT_TRUE(window->isVisible());
        // Each window lands to the lower right of the screen's centred position by the same amount
        // in x and y, at least 0 and below 50 pixels.
        const QPoint centred = QGuiApplication::primaryScreen()->availableGeometry().center() - window->rect().center();
        const QPoint offset = window->pos() - centred;
        EXPECT_EQ(offset.x(), offset.y());
        EXPECT_GE(offset.x(), 0);
        EXPECT_LT(offset.x(), 50);
    }
    EXPECT_NE(windows[0], windows[1]);
    // Closing the first window frees it and leaves the second one open.
    windows[0]->close();
    QTRY_VERIFY_WITH_TIMEOUT(windows[0].isNull(), 5000);
    EXPECT_TRUE(windows[1]->isVisible());
    delete windows[1].data();
}
