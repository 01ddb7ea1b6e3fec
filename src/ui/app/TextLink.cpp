/*
 * Implements a clickable label whose hover look is either a colour change (after SetColours) or an
 * underline. It emits Clicked on a mouse release inside it, on a press key, or when Press is
 * called.
 */
#include "ui/app/TextLink.h"

#include "ui/app/KeyboardAccess.h"
#include "ui/app/PlainText.h"

#include <QMouseEvent>

TextLink::TextLink(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    InstallAccessibleControls();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setStyleSheet("color: white; background: transparent;");
}

void TextLink::SetColours(const QColor& normal, const QColor& underMouse)
{
    // The initial style sheet would override the palette colour set below, so it is cleared first.
    setStyleSheet({});
    normal_ = normal;
    underMouse_ = underMouse;
    SetTextColour(this, normal_);
}

void TextLink::ShowHover(bool on)
{
    // underMouse_ stays invalid until SetColours is called, so a link that was never given colours
    // underlines instead.
    if (underMouse_.isValid())
        SetTextColour(this, on ? underMouse_ : normal_);
    else
        SetUnderline(on);
}

void TextLink::SetUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void TextLink::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    ShowHover(true);
}

void TextLink::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    ShowHover(false);
}

void TextLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A release after the mouse was dragged off the label does not click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Press();
}

void TextLink::Press()
{
    emit Clicked();
}

void TextLink::keyPressEvent(QKeyEvent* event)
{
    if (!IsPressKey(event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    Press();
}

void TextLink::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // Drawn after the label's own painting so the mark lies on top of the text.
    if (hasFocus())
        DrawFocusMark(this);
}
