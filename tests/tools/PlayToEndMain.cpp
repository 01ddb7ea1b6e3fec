// clipfolio-play-to-end FILE: opens a player window on FILE, as the main
// window does, and quits when the file has played to its end (exit 0) or
// could not be played (exit 1). For the playback benchmark.
#include "ui/media/MediaPlayback.h"
#include "ui/media/PlayerForm.h"

#include <QApplication>
#include <QMediaPlayer>

int main(int argc, char** argv)
{
    SetUpMediaPlayback();
    QApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: clipfolio-play-to-end FILE");
        return 2;
    }
    auto* player = new TPlayerForm(QString::fromLocal8Bit(argv[1]));
    QObject::connect(player->Player(), &QMediaPlayer::mediaStatusChanged, &app, [](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            QCoreApplication::exit(0);
    });
    QObject::connect(player->Player(), &QMediaPlayer::errorOccurred, &app, [] { QCoreApplication::exit(1); });
    player->show();
    const int result = app.exec();
    delete player;
    return result;
}
