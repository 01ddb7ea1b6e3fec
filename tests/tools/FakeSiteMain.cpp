// clipfolio-fake-site: the tests' fake video site as a program, for trying
// the application by hand without the real sites. It serves a few
// demonstration videos on 127.0.0.1 until it is interrupted.
#include "support/FakeAccountSite.h"
#include "support/FakeSite.h"
#include "support/FakeVideoPages.h"
#include "support/TestBytes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <mutex>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Serves the fake video sites on 127.0.0.1.");
    parser.addHelpOption();
    // The default "0" asks for a free port, and site.Port() below reports the one actually taken.
    const QCommandLineOption portOption("port", "Port to listen on (default: a free one).", "port", "0");
    const QCommandLineOption videoOption("video", "File served as every demonstration video.", "file");
    parser.addOption(portOption);
    parser.addOption(videoOption);
    parser.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // Without --video, every demonstration serves this 1 MiB pattern (1024 * 1024 = 1048576
    // bytes).
    QByteArray video = PatternBytes(1024 * 1024);
    if (parser.isSet(videoOption)) {
        QFile file(parser.value(videoOption));
        if (!file.open(QIODevice::ReadOnly)) {
            err << "clipfolio-fake-site: cannot read " << file.fileName() << "\n";
            return 1;
        }
        video = file.readAll();
    }

    // Blocked before the server's threads start, so that only sigwait below
    // receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // A Port() of zero or less counts as a failure to listen. The message quotes the requested
    // value, which is "0" when none was given.
    FakeSite site(parser.value(portOption).toInt());
    if (site.Port() <= 0) {
        err << "clipfolio-fake-site: cannot listen on port " << parser.value(portOption) << "\n";
        return 1;
    }
    FakeVideoPages::AddDemonstrationVideos(site, video);
    // The account the upload dialog and the YouTube Manager can sign in with.
    const QString demoUser = "demo";
    const QString demoPassword = "demo-password";
    FakeAccountSite account(site);
    account.AddUser(demoUser, demoPassword);
    // The serial numbering gives the ids demoVid1 to demoVid3.
    const char* const demoTitles[] = {"Harbour at dawn", "Birthday cake | take 2", "Snow on the hills"};
    int serial = 0;
    for (const char* title : demoTitles) {
        FakeAccountSite::Video demo;
        demo.Id = QString("demoVid%1").arg(++serial);
        demo.Owner = demoUser;
        demo.Title = title;
        demo.Description = QString("A demonstration video (%1).").arg(serial);
        demo.Keywords = "demo clip";
        demo.Category = "10";
        // Only the video with serial 2 gets an empty RawFile, so the account holds one video
        // without a raw file.
        demo.RawFile = serial == 2 ? QString() : demo.Id + ".avi";
        account.AddVideo(demo);
    }
    // Recording is turned off for this long-running program; the observer below prints each
    // request instead.
    site.SetRecording(false);
    // The observer may run on the server's threads, so this mutex keeps each printed line whole.
    std::mutex printing;
    site.SetRequestObserver([&](const RecordedRequest& request) {
        const std::lock_guard lock(printing);
        // A new stream per request, ended with Qt::endl so each line is flushed at once.
        QTextStream(stdout) << request.Method << " http://" << request.Host << request.Target << Qt::endl;
    });
    // The route printed for CLIPFOLIO_CONNECT_TO sends the application's requests here instead of
    // to the real sites.
    out << "Fake video sites on " << site.Address("/") << "\n"
        << "Route the application here with:\n"
        << "  export CLIPFOLIO_CONNECT_TO=" << site.ConnectToRoute() << "\n"
        << "Then try these addresses:\n";
    for (const QString& address : FakeVideoPages::DemonstrationAddresses())
        out << "  " << address << "\n";
    out << "Test account of the video-sharing site (upload dialog, YouTube Manager):\n"
        << "  user name: " << demoUser << "\n  password:  " << demoPassword << "\n"
        << "Stop with Ctrl+C.\n";
    // Flushed before blocking, so the instructions appear while the program waits.
    out.flush();
    int received = 0;
    // Waits for SIGINT or SIGTERM. Both were blocked above, so sigwait takes them instead of the
    // default action ending the process, and returning 0 then destroys the site and account
    // normally.
    sigwait(&stopSignals, &received);
    return 0;
}
