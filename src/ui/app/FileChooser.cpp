/*
 * Wraps the platform open and save file dialogs. Each has its own stored answerer, which replaces
 * the dialog entirely while it is set. The answerers live in function-local statics, so each stays
 * in force until it is replaced with an empty function.
 */
#include "ui/app/FileChooser.h"

#include <QFileDialog>

namespace {
OpenFileAnswerer& Answerer()
{
    static OpenFileAnswerer answerer;
    return answerer;
}

SaveFileAnswerer& SaveAnswerer()
{
    static SaveFileAnswerer answerer;
    return answerer;
}

// Every file, also those without an extension.
const QString kAllFiles = QStringLiteral("All files (*)");
} // namespace

QStringList ChooseFilesToOpen(QWidget* parent, const QString& startFolder, bool several)
{
    if (Answerer())
        return Answerer()(startFolder, several);
    if (several)
        return QFileDialog::getOpenFileNames(parent, QString(), startFolder, kAllFiles);
    const QString file = QFileDialog::getOpenFileName(parent, QString(), startFolder, kAllFiles);
    // A single pick is wrapped in a list so that both modes return the same shape; the empty name
    // Cancel gives becomes an empty list.
    return file.isEmpty() ? QStringList() : QStringList{file};
}

void SetOpenFileAnswerer(OpenFileAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

QString ChooseFileToSave(QWidget* parent, const QString& proposed, const QString& filter,
                         const QString& defaultSuffix)
{
    if (SaveAnswerer())
        return SaveAnswerer()(proposed);
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(proposed);
    // Only an accepted dialog with at least one selected file gives a name; anything else reads as
    // Cancel.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
}

void SetSaveFileAnswerer(SaveFileAnswerer answerer)
{
    SaveAnswerer() = std::move(answerer);
}
