// The desktop application's entry point: start-up in its fixed order.
#include "core/app/DataFolder.h"
#include "core/app/Settings.h"
#include "core/app/SingleInstance.h"
#include "core/duplicates/Shredder.h"
#include "ui/app/AppCommands.h"
#include "ui/app/InstanceBell.h"
#include "ui/app/LogWindow.h"
#include "ui/app/MessageBox.h"
#include "ui/app/SkinImage.h"
#include "ui/media/MediaPlayback.h"
#include "ui/tasks/MainWindow.h"
#include "ui/tasks/ToolWindows.h"

#include <QApplication>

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
    if (!startHidden)
        mainWindow.show();
    else if (!mainWindow.HasNotificationArea())
        mainWindow.showMinimized();
    return app.exec();
}
