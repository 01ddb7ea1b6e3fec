// Account manager benchmark: reads the site's list page of N videos with
// ReadVideoListPage (best and median of several rounds), then signs a real
// manager window in against the fake site, lists the N videos and measures
// the longest stall of the UI thread (the longest gap between ticks of a
// 1 ms timer) from List until every thumbnail has landed.
//
//   clipfolio-bench-accounts [VIDEOS] [PAGE_FILE] [--parse-only]
//
// PAGE_FILE receives the page, for comparing with other tools; with
// --parse-only the grid is left out (e.g. for profiling the reader).
#include "core/app/DataFolder.h"
#include "core/upload/AccountPages.h"
#include "support/FakeAccountSite.h"
#include "support/FakeSite.h"
#include "support/TempEnvironment.h"
#include "ui/app/MessageBox.h"
#include "ui/NoMainWindow.h"
#include "ui/upload/AccountFieldsGroup.h"
#include "ui/upload/VideoListGrid.h"
#include "ui/upload/YouTubeManager.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double Milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// CPU time of the calling thread: on a busy machine, wall time also counts
// the time other programs had the processor.
qint64 ThreadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int videos = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    TempEnvironment env;
    EnsureProgramFolderLayout();
    SetDialogAnswerer([](const DialogRequest& request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return int(mrOK);
    });

    QList<FakeAccountSite::Video> list;
    for (int i = 0; i < videos; ++i) {
        FakeAccountSite::Video video;
        video.Id = QString("vid%1x").arg(i, 5, 10, QChar('0'));
        video.Owner = "bench";
        video.Title = QString("Video number %1 of the benchmark").arg(i);
        video.Description = QString("A description of video %1, long enough to wrap in its cell. ").arg(i).repeated(3);
        video.Keywords = "bench";
        video.Category = "10";
        video.RawFile = i % 3 ? video.Id + ".avi" : QString();
        list.append(video);
    }
    const QByteArray page = FakeAccountSite::VideoListPage(list, "benchToken==");
    if (argc > 2) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        if (out.open(QIODevice::WriteOnly))
            out.write(page);
    }

    constexpr int kRounds = 15;
    std::vector<double> wall;
    std::vector<double> cpu;
    qsizetype found = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const qint64 cpuStart = ThreadCpuNanoseconds();
        found = ReadVideoListPage(page).size();
        cpu.push_back(Milliseconds(ThreadCpuNanoseconds() - cpuStart));
        wall.push_back(Milliseconds(clock.nsecsElapsed()));
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("ReadVideoListPage: %d videos, %lld KiB page, %lld entries: wall best %.1f ms, median %.1f ms; "
                "CPU best %.1f ms, median %.1f ms\n",
                videos, static_cast<long long>(page.size() / 1024), static_cast<long long>(found), wall.front(),
                wall[wall.size() / 2], cpu.front(), cpu[cpu.size() / 2]);

    if (argc > 3 && QByteArray(argv[3]) == "--parse-only")
        return 0;
    FakeSite site;
    FakeAccountSite account(site);
    FakeSiteRouting routing(site);
    site.SetRecording(false);
    account.AddUser("bench", "bench-pw");
    for (const FakeAccountSite::Video& video : list)
        account.AddVideo(video);

    NoMainWindow main;
    TForm_YouTubeManager window(main);
    window.show();
    window.Account()->UserNameBox()->setEditText("bench");
    window.Account()->PasswordField()->setText("bench-pw");
    window.SignIn();
    if (!QTest::qWaitFor([&] { return window.SignedIn(); }, 20000)) {
        std::fprintf(stderr, "sign-in failed\n");
        return 1;
    }

    // The longest gap between ticks in wall time, and the most CPU time the
    // UI thread spent between two ticks (its own work, without the time
    // other programs had the processor).
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    qint64 cpuAtTick = ThreadCpuNanoseconds();
    qint64 longestCpu = 0;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
        sinceTick.restart();
        const qint64 cpu = ThreadCpuNanoseconds();
        longestCpu = std::max(longestCpu, cpu - cpuAtTick);
        cpuAtTick = cpu;
    });
    QElapsedTimer total;
    total.start();
    sinceTick.start();
    cpuAtTick = ThreadCpuNanoseconds();
    heartbeat.start();
    window.List();
    const bool listed = QTest::qWaitFor([&] { return !window.Busy(); }, 60000);
    const double listMs = Milliseconds(total.nsecsElapsed());
    const bool pictures = QTest::qWaitFor([&] { return window.ThumbnailsPending() == 0; }, 120000);
    heartbeat.stop();
    if (!listed || !pictures || window.Grid()->Model()->rowCount() != videos) {
        std::fprintf(stderr, "list or thumbnails incomplete: %d rows\n", window.Grid()->Model()->rowCount());
        return 1;
    }
    std::printf("Grid fill: %d rows listed after %.0f ms, every thumbnail after %.0f ms; longest UI thread stall "
                "%.1f ms wall, %.1f ms of its own CPU time\n",
                videos, listMs, Milliseconds(total.nsecsElapsed()), Milliseconds(longestGap), Milliseconds(longestCpu));
    SetDialogAnswerer({});
    return 0;
}
