#pragma once
#include <QString>

#include <functional>
#include <optional>

// The folder picker of the application: the title is its prompt. It starts
// at folder when that names an existing folder (otherwise folder is emptied
// first and the picker starts at rootFolder, when given). On OK folder
// becomes the chosen folder and the result is true; on Cancel it is false.
// Modal: the application's other windows take no input meanwhile.
bool BrowseForFolder(const QString& title, const QString& rootFolder, QString& folder);

// Test seam: while set, no picker is shown; the chooser gets the title and
// the folder the picker would start at and returns the chosen folder, or
// nullopt for Cancel.
using FolderChooser = std::function<std::optional<QString>(const QString& title, const QString& startFolder)>;
void SetFolderChooser(FolderChooser chooser);
