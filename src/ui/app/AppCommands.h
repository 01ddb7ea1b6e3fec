#pragma once
#include <QString>
#include <QStringList>

class WindowSkin;

// The application-level commands of the main window's text links and of
// start-up. UI thread; they block while they download.

inline constexpr const char* kAppVersion = "2009.1.1";
inline constexpr const char* kTrayTip = "Kestrix Clipfolio 2009.1.1";

// Whether the command line (program first) asks to start hidden in the
// notification area: a first argument of exactly "rtmin".
bool StartsInNotificationArea(const QStringList& arguments);

// "Help": the help file in the program folder when present, else the
// maker's help pages.
void ShowHelp();
// "About": the version box.
void ShowAbout(WindowSkin& opener);
// "Update": compares the maker's file list with the installed one and, when
// the user agrees, starts the file updater. True when the application must
// now end (the updater runs). A list that cannot be had is said, with why.
bool RunManualUpdate(WindowSkin& opener);
// The silent start-up check (only when the CheckUpdate setting is on),
// within kStartupCheckTimeLimit. True when the user chose to update now and
// the updater runs, so the application must end.
bool RunStartupUpdateCheck(bool checkUpdate, const QString& installedVersion);
