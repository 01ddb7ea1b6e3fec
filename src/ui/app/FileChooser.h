#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The application's file-open chooser: the chosen files (one unless several
// are allowed), or none on Cancel. It starts in startFolder when given.
// Modal on the user interface thread.
QStringList ChooseFilesToOpen(QWidget* parent, const QString& startFolder, bool several);

// Test seam: while set, no chooser is shown; the answerer gets the folder
// the chooser would start in and whether several files may be chosen, and
// returns the chosen files (none for Cancel).
using OpenFileAnswerer = std::function<QStringList(const QString& startFolder, bool several)>;
void SetOpenFileAnswerer(OpenFileAnswerer answerer);

// The application's save chooser: the chosen file, or empty on Cancel. It
// proposes `proposed`, offers `filter` ("Html File (*.html)") and adds
// `defaultSuffix` ("html") to a name without one. Modal on the UI thread.
QString ChooseFileToSave(QWidget* parent, const QString& proposed, const QString& filter,
                         const QString& defaultSuffix);

// Test seam: while set, no chooser is shown; the answerer gets the proposed
// name and returns the chosen file (empty for Cancel).
using SaveFileAnswerer = std::function<QString(const QString& proposed)>;
void SetSaveFileAnswerer(SaveFileAnswerer answerer);
