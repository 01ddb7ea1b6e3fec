/*
 * Runs the application-level commands. These decide from the arguments whether to start in the
 * notification area, open help, show the about box, and run the manual and startup update flows.
 * Dialogs opened from a window go through WindowSkin::WhileDimmed, which returns the lambda's
 * result. Both update flows end by starting an external updater through StartUpdater, which
 * reports a failed start in a message box and returns false.
 */
#include "ui/app/AppCommands.h"

#include "core/app/DataFolder.h"
#include "core/app/SiteHosts.h"
#include "core/download/UpdateCheck.h"
#include "ui/app/MessageBox.h"
#include "ui/app/ShellActions.h"
#include "ui/app/WindowSkin.h"

#include <QCoreApplication>
#include <QFile>

bool StartsInNotificationArea(const QStringList& arguments)
{
    // Only the first argument after the program path is looked at, and it must be exactly "rtmin".
    return arguments.size() > 1 && arguments[1] == "rtmin";
}

void ShowHelp()
{
    // A local help file in the program folder is preferred; without it the help pages on the
    // maker's site are opened.
    const QString helpFile = ProgramFolder() + "Kestrix Clipfolio.chm";
    if (QFile::exists(helpFile))
        OpenAddress(helpFile);
    else
        OpenAddress(MakerAddress("/products/multimedia/kestrix-clipfolio/help/"));
}

void ShowAbout(WindowSkin& opener)
{
    const QString text = QStringList{"Copyright (C) 2008-2009 Kestrix Software. All rights reserved.",
                                     QString("Current Version: ") + kAppVersion,
                                     "Operating System: Linux",
                                     "Release Date: November 30, 2008",
                                     "Support: support@kestrix.com"}
                             .join('\r');
    opener.WhileDimmed([&] { return ShowMessageBox(text, mtConfirmation, mbOK, 0); });
}

namespace {
// Starts an updater; true when it runs. A failed start is said, and the
// application goes on.
bool StartUpdater(const QString& program, const QStringList& arguments)
{
    if (ShellActions().StartProgram(program, arguments))
        return true;
    ShowMessageBox("The updater " + program + " could not be started.", mtError, mbOK, 0);
    return false;
}
} // namespace

bool RunManualUpdate(WindowSkin& opener)
{
    return opener.WhileDimmed([&] {
        const ManualUpdateResult result = CheckForFileUpdates();
        // The outcomes are checked in order: a failure of the check itself, then an error it
        // reported, then whether an update is needed. Each stop returns false after its message.
        if (!result.checkFailure.isEmpty()) {
            ShowMessageBox("The update check could not be made: " + result.checkFailure, mtWarning, mbOK, 0);
            return false;
        }
        if (!result.error.isEmpty()) {
            ShowPlatformMessage(nullptr, mtError, result.error, mbOK);
            return false;
        }
        if (!result.updateNeeded) {
            ShowMessageBox("The current version is the latest version!", mtInformation, mbOK, 0);
            return false;
        }
        const int answer = ShowMessageBox(
            "Before you proceed the update process, it is required to completely close the program which will be "
            "automatically launched upon finishing the updates.\r\nAre you sure to close the program now?",
            mtConfirmation, mbYes | mbNo, 0);
        // Any answer but Yes returns false without starting anything.
        if (answer != mrYes)
            return false;
        // The updater gets the update folder address, the version info name, the local version
        // file and this program's own path.
        return StartUpdater("update/FileUpdate.exe", {UpdateFolderAddress(), "Update.VerInfo",
                                                      ProgramFolder() + "FileVers.ini",
                                                      QCoreApplication::applicationFilePath()});
    });
}

bool RunStartupUpdateCheck(bool checkUpdate, const QString& installedVersion)
{
    // With the check switched off, nothing is downloaded.
    if (!checkUpdate)
        return false;
    const auto latest = DownloadLatestVersion();
    // A failed download and a version that is not newer both end quietly with false.
    if (!latest || !IsNewerVersion(*latest, installedVersion))
        return false;
    const int answer = ShowPlatformMessage(
        nullptr, mtInformation,
        "A newer version of Kestrix Clipfolio is available, Kestrix Clipfolio will shut down to install the newer "
        "version.\rWould you like to update now?",
        mbYes | mbNo);
    if (answer != mrYes)
        return false;
    // Unlike the manual flow, the startup updater is started without arguments.
    return StartUpdater(ProgramFolder() + "Update.exe", {});
}
