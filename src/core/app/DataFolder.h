#pragma once
#include <QString>

// The application's data folder (the "program folder" of the original
// program), always with a trailing "/": CLIPFOLIO_HOME when set, else
// DefaultProgramFolder of the executable's folder. Resolved on every call so
// that tests can point it elsewhere.
QString ProgramFolder();

// The data folder of a program in executableFolder: that folder when it is
// writable and not an installed "bin" folder, else
// $XDG_DATA_HOME/kestrix-clipfolio/.
QString DefaultProgramFolder(const QString& executableFolder);

// Creates the sub-folders the application keeps there ("DlTemp", "Capture",
// "SnapShot", "Temp"). Returns false when the folder cannot be made.
bool EnsureProgramFolderLayout();

// The user's configuration folder for the application, with trailing "/".
QString ConfigFolder();
