// The desktop application's entry point: start-up in its fixed order.
#include "core/app/DataFolder.h"
#include "core/app/Settings.h"
#include "core/app/SingleInstance.h"
#include "core/duplicates/Shredder.h"
#include "ui/app/AppCommands.h"
#include "ui/app/InstanceBell.h"
#include "ui/app/LogWindow.h"
#include "ui/app/MessageBox.h"
#include "ui/app/ProgramPictures.h"
#include "ui/app/SkinImage.h"
#include "ui/media/MediaPlayback.h"
#include "ui/search/PopBox.h"
#include "ui/tasks/MainWindow.h"
#include "ui/tasks/ToolWindows.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    // One instance: a second start asks the running one to show its main
    // window, then ends.
    SingleInstanceLock instance(kInstanceEventName);
    if (!instance.Acquire()) {
        QCoreApplication ring(argc, argv);
        InstanceBell::Ring(instance.Path());
        return 0;
    }

    SetUpMediaPlayback();
    QApplication app(argc, argv);
    app.setApplicationName("Kestrix Clipfolio");
    // Hiding the main window keeps the application in the notification area;
    // only closing the main window ends it.
    app.setQuitOnLastWindowClosed(false);
    InstallApplicationIcon();
    EnsureProgramFolderLayout();
    EnsureProgramPictures();
    const TMyRegistryInfo settings = ReadRegistrySettings(kAppVersion);
    const bool startHidden = StartsInNotificationArea(QCoreApplication::arguments());

    if (RunStartupUpdateCheck(settings.CheckUpdate, settings.Version))
        return 0;

    TForm_Log log;
    TForm_BAT mainWindow(&log);
    mainWindow.OpenToolWindow = [&mainWindow](ToolWindow window, const QString& file) {
        return OpenToolWindowFor(window, mainWindow, file);
    };
    mainWindow.ShredFile = [](const QString& file, int passes) { return ShredFile(file, passes); };
    SetShredMessageHook([](const QString& message) { ShowPlatformMessage(nullptr, mtInformation, message, mbOK); });
    QObject::connect(&mainWindow, &TForm_BAT::ApplicationExit, &app, &QApplication::quit, Qt::QueuedConnection);
    mainWindow.RestoreQueue();
    InstanceBell bell(instance.Path());
    QObject::connect(&bell, &InstanceBell::Rung, &mainWindow, &TForm_BAT::ShowMainWindow);
    bell.Listen();
    // Created hidden, also when starting in the notification area.
    TForm_PopBox latestVideos(mainWindow);
    if (!startHidden)
        mainWindow.show();
    else if (!mainWindow.HasNotificationArea())
        mainWindow.showMinimized();
    // Files handed over by the desktop's "Open With" play in a player each.
    for (const QString& file : QCoreApplication::arguments().mid(1))
        if (QFileInfo(file).isFile())
            mainWindow.OpenPlayer(file);
    return app.exec();
}
