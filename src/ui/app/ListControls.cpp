/*
 * Builds and reads drop-down lists so that a list without typing can show no entry at all and then
 * reads as empty text.
 */
#include "ui/app/ListControls.h"

#include <QComboBox>

QComboBox* MakeList(QWidget* parent, const QStringList& entries, bool typing)
{
    auto* list = new QComboBox(parent);
    list->setEditable(typing);
    if (typing)
        list->setInsertPolicy(QComboBox::NoInsert);
    list->setMaxVisibleItems(16);
    list->addItems(entries);
    return list;
}

void ShowInList(QComboBox* list, const QString& text)
{
    if (list->isEditable())
        list->setCurrentText(text);
    else
        list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString ListText(const QComboBox* list)
{
    if (!list->isEditable() && list->currentIndex() < 0)
        return {};
    return list->currentText();
}
