/*
 * Turns the mouse, key and focus events of a picture label into the control's signals. Every route
 * that counts as a click ends in Press, which emits Clicked. A left-button release always emits
 * Released, but it clicks only when the pointer is still inside the control.
 */
#include "ui/app/ImageEx.h"

#include "ui/app/KeyboardAccess.h"

#include <QMouseEvent>

TImageEx::TImageEx(QWidget* parent) : QLabel(parent)
{
    // Registers the accessibility factory before any interface for this control is made; later
    // calls do nothing.
    InstallAccessibleControls();
    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TImageEx::Press()
{
    emit Clicked(this);
}

void TImageEx::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (isEnabled())
        emit MouseEnter(this);
}

void TImageEx::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit MouseLeave(this);
}

void TImageEx::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // Without this, a control disabled under the pointer would keep its hover look, since no leave
    // event comes at that moment.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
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
    // Moving off the control before letting go cancels the click.
    if (rect().contains(event->position().toPoint()))
        Press();
}

void TImageEx::keyPressEvent(QKeyEvent* event)
{
    if (!IsPressKey(event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    Press();
}

// The focus mark comes and goes with the focus.
void TImageEx::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    update();
    emit FocusChanged(this, true);
}

void TImageEx::focusOutEvent(QFocusEvent* event)
{
    QLabel::focusOutEvent(event);
    update();
    emit FocusChanged(this, false);
}

void TImageEx::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (hasFocus())
        DrawFocusMark(this);
}
