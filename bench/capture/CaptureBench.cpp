// One recording through the capture window, as a user makes it: the window
// shown with its live preview, Start, Stop after SECONDS, the AVI read back.
// Prints one line: wall seconds from Start to the end of Stop, CPU seconds
// of this process over that time, the file's picture slots, the slots with a
// picture of their own (the others are late pictures dropped to keep real
// time) and the seconds of sound.
//
//   clipfolio-bench-capture camera SECONDS FILE.avi   test pattern 640 x 480, 30 fps, with the test tone
//   clipfolio-bench-capture screen SECONDS FILE.avi   the X screen at 1280 x 720, 15 fps, with the test tone
//   clipfolio-bench-capture read FILE.avi             the same figures of any AVI file (no timing)
//
// Runs on a real X server (QT_QPA_PLATFORM=xcb under Xvfb), so that the
// preview is painted as it would be.
#include "core/app/DataFolder.h"
#include "support/RecordedStreams.h"
#include "support/TempEnvironment.h"
#include "ui/NoMainWindow.h"
#include "ui/app/ImageEx.h"
#include "ui/media/VideoCap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void PrintStreams(const RecordedStreams& streams)
{
    std::printf(" frames %d pictures %d dropped %d video_s %.2f sound_s %.2f size %dx%d\n", streams.VideoEntries,
                streams.VideoPictures, streams.VideoEntries - streams.VideoPictures, streams.VideoSeconds,
                streams.AudioSeconds, streams.Width, streams.Height);
}

bool Choose(QComboBox* list, const QString& entry)
{
    const int index = list->findText(entry);
    if (index < 0) {
        std::fprintf(stderr, "no \"%s\" in %s\n", qPrintable(entry), qPrintable(list->objectName()));
        return false;
    }
    list->setCurrentIndex(index);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "read") {
        const RecordedStreams streams = ReadRecordedStreams(args[2]);
        if (!streams.Readable)
            return 1;
        PrintStreams(streams);
        return 0;
    }
    if (args.size() != 4 || (args[1] != "camera" && args[1] != "screen")) {
        std::fprintf(stderr, "usage: %s camera|screen SECONDS FILE.avi | read FILE.avi\n", argv[0]);
        return 2;
    }
    const bool screen = args[1] == "screen";
    const int seconds = args[2].toInt();
    const QString file = args[3];

    TempEnvironment env;
    qputenv("CLIPFOLIO_TEST_DEVICES", "1");
    if (!EnsureProgramFolderLayout())
        return 1;
    NoMainWindow link;
    TVideoCap window(link);
    const bool chosen =
        screen ? Choose(window.VideoCapFilters(), "Screen (" + qEnvironmentVariable("DISPLAY") + ")") &&
                     Choose(window.VideoFormats(), "1280 x 720, 15 fps")
               : Choose(window.VideoCapFilters(), "Test Pattern Camera") &&
                     Choose(window.VideoFormats(), "640 x 480, 30 fps");
    if (!chosen || !Choose(window.AudioCapFilters(), "Test Tone Microphone") ||
        !Choose(window.VideoCodes(), "Microsoft Video 1") || !Choose(window.AudioCodes(), "[ Don't Compress ]"))
        return 1;
    window.ConvertVideo()->setChecked(false);
    QFile::remove(file); // else the window asks before overwriting it
    window.OutputFileName()->setText(file);
    // Outside the 1280 x 720 area recorded from the screen.
    window.move(1290, 0);
    window.show();

    QElapsedTimer wall;
    double cpuAtStart = 0;
    QTimer::singleShot(500, &window, [&] {
        cpuAtStart = CpuSeconds();
        wall.start();
        window.StartButton()->Press();
        if (!window.StopButton()->isEnabled()) {
            app.exit(1);
            return;
        }
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &window, [&] {
            window.StopButton()->Press();
            app.exit(0);
        });
    });
    if (app.exec() != 0)
        return 1;
    const double wallSeconds = wall.nsecsElapsed() / 1e9;
    const double cpu = CpuSeconds() - cpuAtStart;
    const RecordedStreams streams = ReadRecordedStreams(file);
    if (!streams.Readable)
        return 1;
    std::printf("wall_s %.2f cpu_s %.2f", wallSeconds, cpu);
    PrintStreams(streams);
    return 0;
}
