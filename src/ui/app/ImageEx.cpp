#include "ui/app/ImageEx.h"

#include <QMouseEvent>

TImageEx::TImageEx(QWidget* parent) : QLabel(parent)
{
    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
}

void TImageEx::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit MouseEnter(this);
}

void TImageEx::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit MouseLeave(this);
}

void TImageEx::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Pressed(this, event->position().toPoint());
}

void TImageEx::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    emit Released(this);
    if (rect().contains(event->position().toPoint()))
        emit Clicked(this);
}
