// UI-thread stall while a search delivers 1,000 rows and their thumbnails
// from the fake site: the longest gap between two turns of the event loop.
// Runs the search window (thumbnails a few at a time) and, side by side, the
// same rows with one thumbnail fetch per row all at once.
//
//   clipfolio-bench-search-window [ROUNDS]      (QT_QPA_PLATFORM=offscreen)
#include "core/search/KeywordSearch.h"
#include "core/search/SearchAddresses.h"
#include "core/search/ThumbnailFetches.h"
#include "support/FakeSearchPages.h"
#include "support/FakeSite.h"
#include "support/TempEnvironment.h"
#include "ui/app/ProgramPictures.h"
#include "ui/search/SearchThreads.h"
#include "ui/search/SearchWindow.h"
#include "ui/search/VideoResultGrid.h"
#include "ui/tasks/MainWindowLink.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <httplib.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>

using namespace FakeSearchPages;

namespace {
constexpr int kPages = 50;
constexpr int kRowsPerPage = 20;
constexpr int kRows = kPages * kRowsPerPage;

class NoMainWindow : public MainWindowLink {
public:
    bool ShowTaskDialog(QWidget*, TaskDialogRequest&) override { return false; }
    void AddConfirmedTasks(std::vector<std::unique_ptr<TvdwTaskItem>>) override {}
    void ShowMainWindow() override {}
    void OpenPlayer(const QString&) override {}
};

QByteArray Thumbnail(int shade)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(shade % 360, 120, 200));
    QPainter(&image).drawText(image.rect(), Qt::AlignCenter, QString::number(shade));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

struct Result {
    qint64 totalMs = 0;
    qint64 longestGapMs = 0;
    double longestBusyMs = 0; // the UI thread's own CPU time in one turn
    int gapsOver50 = 0;
};

// CPU time of the calling thread: what the UI thread itself spent, without
// the time the (shared) machine gave to others.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs the event loop until done() holds, timing every turn.
Result RunUntil(const std::function<bool()>& done)
{
    Result result;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    double lastCpu = ThreadCpuMs();
    QTimer turn; // a zero timer fires once per turn of the loop
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const double cpu = ThreadCpuMs();
        result.longestBusyMs = std::max(result.longestBusyMs, cpu - lastCpu);
        lastCpu = cpu;
        result.longestGapMs = std::max(result.longestGapMs, now - last);
        result.gapsOver50 += now - last > 50;
        last = now;
        if (done())
            QCoreApplication::exit();
    });
    turn.start(0);
    QCoreApplication::exec();
    result.totalMs = clock.elapsed();
    return result;
}

Result SearchWindowRound(NoMainWindow& main)
{
    auto* window = TForm_SearchVideo::Open(main);
    window->YahooBox()->setChecked(false);
    window->KeywordBox()->setText("bench");
    window->StartKeywordSearch();
    const Result result = RunUntil([&] {
        return window->Grid()->Rows().rowCount() == kRows && !window->KeywordSearching()
               && window->RunningThumbnails() == 0;
    });
    delete window;
    return result;
}

// The same rows in the same grid, with a fetch per row started at once.
Result AllAtOnceRound()
{
    VideoResultGrid grid({{VideoResultModel::IMG, 131}, {VideoResultModel::Title, 233}});
    grid.resize(677, 312);
    grid.show();
    ThumbnailFetches fetches(SearchWindowInvoker(), kRows);
    int pictures = 0;
    bool finished = false;
    SearchHandlers handlers;
    handlers.OnSearchPage = [&](const TVideoSearchResults& results, int) {
        const int first = grid.Rows().rowCount();
        grid.Rows().AppendRows(results, {}, {});
        for (int row = first; row < grid.Rows().rowCount(); ++row)
            fetches.Fetch(grid.Rows().Row(row).Result.imgurl, row, 0, 1,
                          [&](const QByteArray& buffer, int row, int, int) {
                              grid.Rows().SetPicture(row, buffer);
                              ++pictures;
                          });
    };
    handlers.OnSearchFinish = [&](TSearchThread&) { finished = true; };
    const auto search = TSearchWebVideo::Start(EncodeKeyword("bench"), false, 1, handlers, SearchWindowInvoker());
    return RunUntil([&] { return finished && pictures == grid.Rows().rowCount() && pictures == kRows; });
}

void Print(const char* name, const QList<Result>& rounds)
{
    for (const Result& r : rounds)
        std::printf("%-34s %8lld %16lld %14d %20.1f\n", name, static_cast<long long>(r.totalMs),
                    static_cast<long long>(r.longestGapMs), r.gapsOver50, r.longestBusyMs);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    TempEnvironment env;
    EnsureProgramPictures();

    FakeSite site;
    site.SetRecording(false);
    FakeSiteRouting routing(site);
    AddYouTubeSearch(site, [](int page) {
        return page <= kPages ? YouTubePage(PageVids("b", page, kRowsPerPage)) : YouTubeNoResultsPage("bench");
    });
    QList<QByteArray> pictures;
    for (int shade = 0; shade < 16; ++shade)
        pictures << Thumbnail(shade * 23);
    site.Route("GET", "", QRegularExpression("/vi/.*/default\\.jpg"),
               [pictures](const RecordedRequest& request, httplib::Response& response) {
                   const QByteArray& picture = pictures[int(qHash(request.Path) % uint(pictures.size()))];
                   response.set_content(picture.toStdString(), "image/jpeg");
               });

    NoMainWindow main;
    // Untimed: loads the picture plugins and fonts once.
    SearchWindowRound(main);
    QList<Result> window, allAtOnce;
    for (int round = 0; round < rounds; ++round) {
        window << SearchWindowRound(main);
        allAtOnce << AllAtOnceRound();
    }
    std::printf("%d rows and thumbnails, %d rounds\n", kRows, rounds);
    std::printf("%-34s %8s %16s %14s %20s\n", "", "total ms", "longest gap ms", "gaps > 50 ms",
                "longest turn CPU ms");
    Print("search window (4 fetches at once)", window);
    Print("one fetch per row, all at once", allAtOnce);
    return 0;
}
