/*
 * Helpers that build labels which never read their text as markup, and that set a widget's text
 * colour through its palette.
 */
#include "ui/app/PlainText.h"

#include <QLabel>

QLabel* PlainTextLabel(const QString& text, QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}
