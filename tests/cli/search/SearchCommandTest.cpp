// Runs clipfolio-cli search against the fake site.
#include "support/FakeSearchPages.h"
#include "support/FakeSite.h"
#include "support/TempEnvironment.h"

#include <QCoreApplication>
#include <QProcess>

using namespace FakeSearchPages;

namespace {
struct CliRun {
    int exitCode = -1;
    QStringList lines;
};

// `CLIPFOLIO_CLI` overrides the path; otherwise the program is looked for relative to the test
// binary's folder.
QString CliPath()
{
    const QString configured = qEnvironmentVariable("CLIPFOLIO_CLI");
    return configured.isEmpty() ? QCoreApplication::applicationDirPath() + "/../src/cli/clipfolio-cli" : configured;
}

class SearchCommandTest : public TempEnvironmentTest {
protected:
    FakeSite site;
    FakeSiteRouting routing{site}; // inherited by the command

    static CliRun Run(const QStringList& args)
    {
        QProcess process;
        process.start(CliPath(), QStringList{"search"} + args);
        CliRun run;
        // On the 60-second timeout the run keeps `exitCode` at -1 and no lines.
        if (!process.waitForFinished(60000))
            return run;
        // A crash also reports -1, so only a normal exit yields the program's own code.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Only standard output is kept, split into non-empty lines; standard error is dropped.
        run.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return run;
    }
};

// One expected result line: site, vid, the fake page's title `"Title <vid>"` and the file address,
// separated by tabs.
QString Line(const QString& site, const QString& vid, const QString& fileurl)
{
    return site + "\t" + vid + "\tTitle " + vid + "\t" + fileurl;
}
} // namespace

TEST_F(SearchCommandTest, BothEnginesPrintOneLinePerResult)
{
    // Only page 1 has results, and the no-results page that follows ends each engine's paging.
    AddYouTubeSearch(site, [](int page) { return page == 1 ? YouTubePage({"t1", "t2"}) : YouTubeNoResultsPage(""); });
    AddYahooSearch(site, [](int page) { return page == 1 ? YahooPage({"y1"}) : YahooNoResultsPage(""); });
    // Without `--engine` both engines are queried, and their lines may come out in any order,
    // hence the sort before comparing.
    CliRun run = Run({"a b", "--safe"});
    ASSERT_EQ(run.exitCode, 0);
    run.lines.sort();
    EXPECT_EQ(run.lines, QStringList({Line("yahoo", "y1", YahooFileAddress("y1")),
                                      Line("youtube", "t1", "http://www.youtube.com/watch?v=t1"),
                                      Line("youtube", "t2", "http://www.youtube.com/watch?v=t2")}));
    EXPECT_EQ(site.Requests().constFirst().Header("Accept-Language"), "en");
    // The space in `"a b"` must reach every request encoded as `+`.
    for (const RecordedRequest& request : site.Requests())
        EXPECT_TRUE(request.Target.contains("=a+b&")) << request.Target.toStdString();
}

TEST_F(SearchCommandTest, MaxPagesStopsAKeywordSearch)
{
    // Every page is full (two vids), so only `--max-pages` ends the search: 2 pages × 2 vids gives
    // 4 lines from 2 requests.
    AddYouTubeSearch(site, [](int page) { return YouTubePage(PageVids("v", page, 2)); });
    const CliRun run = Run({"x", "--engine", "youtube", "--max-pages", "2"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines.size(), 4);
    EXPECT_EQ(site.CountRequests("/results"), 2);
}

TEST_F(SearchCommandTest, BrowseListByNamesOrCodes)
{
    // The route the command must hit: `"Most Viewed"` as `s=mp`, period `w` as `t=w`, `"Music"` as
    // `c=10`, plus `cr=US`.
    AddBrowseList(site, "/browse?s=mp&t=w&c=10&cr=US", [](int page) { return YouTubePage(PageVids("b", page, 1)); });
    const CliRun run = Run({"--browse", "Most Viewed", "--period", "w", "--category", "Music", "--max-pages", "1"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList{Line("youtube", "b-1-1", "http://www.youtube.com/watch?v=b-1-1")});
    EXPECT_EQ(site.Requests().size(), 1);

    // An unknown browse type, an unknown engine and no query at all are each argument errors.
    EXPECT_EQ(Run({"--browse", "nope"}).exitCode, 2);
    EXPECT_EQ(Run({"x", "--engine", "bing"}).exitCode, 2);
    EXPECT_EQ(Run({}).exitCode, 2);
}

TEST_F(SearchCommandTest, FailsWhenNoPageCouldBeRead)
{
    // No route: every page request is answered 404.
    EXPECT_EQ(Run({"x", "--engine", "youtube"}).exitCode, 1);
    // Without `--engine` both engines are refused, so the run still fails.
    EXPECT_EQ(Run({"x"}).exitCode, 1);
    // One engine's pages read and empty, the other's refused: no failure.
    AddYouTubeSearch(site, [](int) { return YouTubeNoResultsPage(""); });
    // YouTube's page is read and empty while Yahoo's is still refused; reading one page is enough
    // for success.
    EXPECT_EQ(Run({"x"}).exitCode, 0);
}
