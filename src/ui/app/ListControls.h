#pragma once
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// Drop-down lists used the way the application's dialogs use them: a list
// without typing shows one of its entries or nothing; a list with typing
// shows any text and offers its entries.

// A new list with these entries, the first one shown.
QComboBox* MakeList(QWidget* parent, const QStringList& entries, bool typing);
// Shows the text: the equal entry (none when there is none) in a list
// without typing, the text itself in a list with typing.
void ShowInList(QComboBox* list, const QString& text);
// The shown text; empty for a list without typing that shows no entry.
QString ListText(const QComboBox* list);
