/*
 * Picks a folder through the platform dialog or, while one is set, through the stored chooser.
 * Both start at the same folder and give an optional choice, and the caller's folder changes only
 * when something is chosen.
 */
#include "ui/app/BrowseForFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace {
FolderChooser& Chooser()
{
    static FolderChooser chooser;
    return chooser;
}
} // namespace

bool BrowseForFolder(const QString& title, const QString& rootFolder, QString& folder)
{
    // A missing folder is cleared before anything else, so after a Cancel the caller's folder is
    // empty rather than naming a folder that does not exist.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder.clear();
    const QString start = folder.isEmpty() ? rootFolder : folder;
    std::optional<QString> chosen;
    if (Chooser()) {
        chosen = Chooser()(title, start);
    } else {
        const QString picked = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start,
                                                                 QFileDialog::ShowDirsOnly);
        if (!picked.isEmpty())
            chosen = picked;
    }
    if (!chosen)
        return false;
    folder = *chosen;
    return true;
}

void SetFolderChooser(FolderChooser chooser)
{
    Chooser() = std::move(chooser);
}
