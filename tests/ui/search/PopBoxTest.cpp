/*
 * Tests the pop-up panel of today's video lists against a fake site: seven browse requests, the
 * slide-in at the right screen edge, thumbnail retries, queuing a download on double click, the
 * keyword search and the saved category. Tests shorten the global panel timings, so the fixture
 * saves them in SetUp and restores them in TearDown. TearDown also deletes any search windows
 * opened along the way. Create builds the panel on the fixture's main window. RequestLists fires
 * the page timer by hand and waits for all seven browse requests.
 */
#include "ui/search/PopBox.h"

#include "SearchFixture.h"
#include "core/app/Settings.h"
#include "core/search/LatestVideosPanel.h"
#include "ui/search/SearchWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

using namespace FakeSearchPages;

namespace {
// The queries for lists "rf" and "mp", with category code 1 and page 1.
const QString kFeatured = "/browse?s=rf&t=Today&c=1&cr=US&p=1";
const QString kViewed = "/browse?s=mp&t=Today&c=1&cr=US&p=1";
} // namespace

class PopBoxTest : public SearchUiTest {
protected:
    void SetUp() override
    {
        SearchUiTest::SetUp();
        // Tests write PanelTimings directly, so the values are saved here and put back in
        // TearDown.
        saved = PanelTimings();
    }
    void TearDown() override
    {
        panel.reset();
        // Search windows are found among the application's top-level widgets, then deleted.
        qDeleteAll(SearchWindows());
        PanelTimings() = saved;
        SearchUiTest::TearDown();
    }
    static QList<TForm_SearchVideo*> SearchWindows()
    {
        QList<TForm_SearchVideo*> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* search = qobject_cast<TForm_SearchVideo*>(window))
                windows << search;
        return windows;
    }
    void Create() { panel = std::make_unique<TForm_PopBox>(*main); }
    // Requests the lists at once and waits until all seven were asked for.
    void RequestLists()
    {
        panel->OnPageTimer();
        // The seven lists are rf, bzb, md, mp, mf, pop and mr.
        ASSERT_TRUE(QTest::qWaitFor([&] { return site.CountRequests("/browse") == 7; }, 10000));
    }
    bool WaitForRows(int list, int rows)
    {
        return QTest::qWaitFor([&] { return panel->Grid(list)->Rows().rowCount() == rows; }, 10000);
    }

    LatestVideosTimings saved;
    std::unique_ptr<TForm_PopBox> panel;
};

TEST_F(PopBoxTest, ShowFlagZeroMakesNoRequestAndNeverShows)
{
    // With the show flag at 0, the page timer stops without a search, so the serial stays 0. No
    // show or image timer starts, no request is made and the panel stays hidden.
    WritePopBoxShowFlag(0);
    PanelTimings().PageDelay = std::chrono::milliseconds(1);
    Create();
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->PageTimer()->isActive(); }, 5000));
    EXPECT_EQ(panel->SearchSerial(), 0);
    EXPECT_FALSE(panel->ShowTimer()->isActive());
    EXPECT_FALSE(panel->ImageTimer()->isActive());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(site.Requests().isEmpty());
}

TEST_F(PopBoxTest, SevenListsOfTodayThenTheSlideInAtTheRightEdge)
{
    // The real order of things, on short timers.
    PanelTimings().PageDelay = std::chrono::milliseconds(10);
    PanelTimings().ShowDelay = std::chrono::milliseconds(1000);
    Create();
    EXPECT_EQ(panel->PageTimer()->interval(), 10);
    EXPECT_EQ(panel->Pages()->tabText(panel->Pages()->currentIndex()), "Recent");
    EXPECT_EQ(panel->CategoryList()->currentText(), "Film & Animation");
    // After the first search the serial is 1. The show and image timers are running, but the panel
    // is not yet visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->SearchSerial() == 1; }, 10000));
    EXPECT_TRUE(panel->ShowTimer()->isActive());
    EXPECT_TRUE(panel->ImageTimer()->isActive());
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return site.CountRequests("/browse") == 7; }, 10000));
    QStringList targets = Targets("/browse");
    targets.sort();
    QStringList expected;
    for (const char* list : {"rf", "bzb", "md", "mp", "mf", "pop", "mr"})
        expected << QString("/browse?s=%1&t=Today&c=1&cr=US&p=1").arg(list);
    expected.sort();
    EXPECT_EQ(targets, expected);

    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->Sliding(); }, 10000));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const PanelPlacement placement = PlacePanel(screen.top(), screen.height(), TForm_PopBox::kMinimumHeight);
    // Once sliding ends, the panel is 393 pixels wide with its right edge on the screen's right
    // edge. Its top and height come from PlacePanel with the minimum height.
    EXPECT_EQ(panel->geometry(), QRect(screen.right() + 1 - 393, placement.RestTop, 393, placement.Height));
    // Each list asked for one page only.
    EXPECT_EQ(site.CountRequests("/browse"), 7);
}

TEST_F(PopBoxTest, MissingThumbnailIsRetriedFiveTimesThenNoMore)
{
    // Two rows: nothing is served for "miss", while "ok" gets a blue JPEG.
    site.Page("", kFeatured, YouTubePage({"miss", "ok"}));
    site.Page("", "/vi/ok/default.jpg", Jpeg(Qt::blue), "image/jpeg");
    Create();
    RequestLists();
    ASSERT_TRUE(WaitForRows(0, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->Grid(0)->Rows().Row(1).ImageTries == kThumbnailArrived; }, 10000));
    ASSERT_TRUE(WaitForRequest("/vi/miss/default.jpg"));
    // Each image timer tick asks for "miss" once more. After retry n there are n+1 requests and
    // ImageTries is n. A sixth tick stops the timer, leaves ImageTries at 5 and sends nothing.
    // "ok" is fetched only once.
    for (int retry = 1; retry <= 5; ++retry) {
        panel->OnImageTimer();
        EXPECT_TRUE(panel->ImageTimer()->isActive());
        ASSERT_TRUE(QTest::qWaitFor([&] { return site.CountRequests("/vi/miss/default.jpg") == 1 + retry; }, 10000));
        EXPECT_EQ(panel->Grid(0)->Rows().Row(0).ImageTries, retry);
    }
    panel->OnImageTimer();
    EXPECT_FALSE(panel->ImageTimer()->isActive());
    EXPECT_EQ(panel->Grid(0)->Rows().Row(0).ImageTries, 5);
    EXPECT_EQ(site.CountRequests("/vi/ok/default.jpg"), 1);
}

TEST_F(PopBoxTest, DoubleClickOnTheViewedPageQueuesThatPagesRow)
{
    site.Page("", kFeatured, YouTubePage({"featured"}));
    site.Page("", kViewed, YouTubePage({"viewed"}));
    Create();
    RequestLists();
    ASSERT_TRUE(WaitForRows(0, 1));
    ASSERT_TRUE(WaitForRows(3, 1));
    panel->show();
    // Page 3 is "Viewed", which uses the kViewed query.
    panel->Pages()->setCurrentIndex(3);
    EXPECT_EQ(panel->Pages()->tabText(3), "Viewed");
    VideoResultGrid* grid = panel->Grid(3);
    const QPoint cell = grid->visualRect(grid->model()->index(0, 1)).center();
    // A click selects the row, then a double click on column 1 proposes the watch URL and
    // Title_viewed.flv in the common videos folder.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_EQ(proposed[0].value(0), "http://www.youtube.com/watch?v=viewed");
    EXPECT_EQ(proposed[0].value(1), CommonVideosFolder() + "Title_viewed.flv");

    QStringList entries;
    for (QAction* action : panel->GridMenu()->actions())
        entries << (action->isSeparator() ? "-" : action->text());
    // The grid menu, with "-" standing for a separator.
    EXPECT_EQ(entries, QStringList({"Download", "Online Watch", "-", "Refresh Image"}));
    panel->OnlineWatch();
    EXPECT_EQ(shell.opened, QStringList({"http://www.youtube.com/watch?v=viewed"}));
}

TEST_F(PopBoxTest, KeywordOpensASearchWindowThatStartsAtOnce)
{
    AddYouTubeSearch(site, [](int) { return YouTubeNoResultsPage("x"); });
    AddYahooSearch(site, [](int) { return YahooNoResultsPage("x"); });
    Create();
    panel->show();
    // A blank keyword opens no window. Return with "cats" opens exactly one window, which starts
    // searching at once (serial 1, a /results request), and focus stays on the keyword box.
    panel->KeywordBox()->setText("  ");
    QTest::mouseClick(panel->SearchButton(), Qt::LeftButton);
    panel->KeywordBox()->setText("cats");
    QTest::keyClick(panel->KeywordBox(), Qt::Key_Return);
    const QList<TForm_SearchVideo*> windows = SearchWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->KeywordBox()->text(), "cats");
    EXPECT_EQ(windows[0]->SearchSerial(), 1);
    EXPECT_TRUE(WaitForRequest("/results"));
    EXPECT_TRUE(panel->KeywordBox()->hasFocus() || panel->focusWidget() == panel->KeywordBox());
}

TEST_F(PopBoxTest, CategoryIsWrittenAtOnceAndAnUnknownOneLeavesTheCodeEmpty)
{
    Create();
    // setCurrentIndex does not emit activated, so the signal is sent by hand to act as a user
    // choice. The choice is saved at once.
    panel->CategoryList()->setCurrentIndex(7);
    emit panel->CategoryList()->activated(7);
    EXPECT_EQ(ReadPopBoxCategory(), 7);

    // An unknown stored category 99 leaves no selection (index -1), and the query's c= code is
    // empty.
    WritePopBoxCategory(99);
    panel.reset();
    Create();
    EXPECT_EQ(panel->CategoryList()->currentIndex(), -1);
    RequestLists();
    EXPECT_TRUE(Targets("/browse").contains("/browse?s=rf&t=Today&c=&cr=US&p=1"));
}
