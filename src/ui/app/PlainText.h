#pragma once
#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// A label that shows its text as plain text (never rich text), at geometry.
QLabel* PlainTextLabel(const QString& text, QWidget* parent, const QRect& geometry);
// The colour a widget's text is drawn in.
void SetTextColour(QWidget* widget, const QColor& colour);
