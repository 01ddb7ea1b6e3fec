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
