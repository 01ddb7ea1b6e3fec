/*
 * Turns a top-level widget into a frameless, rounded, skinned window by filtering events on the
 * window and on chosen child widgets. Resize events refit the mask. Activation changes dim or
 * undim the window unless a ModalScope is open. Mouse events on drag handles move the window.
 * AddButton and AddPicture create TImageEx controls whose pictures come from LoadSkinImage.
 */
#include "ui/app/WindowSkin.h"

#include "ui/app/ImageEx.h"
#include "ui/app/KeyboardAccess.h"
#include "ui/app/SkinImage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <QWindow>

// Parented to the window, so the skin is deleted along with it.
WindowSkin::WindowSkin(QWidget* window, int cornerEllipse, int maskGrowth)
    : QObject(window), window_(window), cornerEllipse_(cornerEllipse), maskGrowth_(maskGrowth)
{
    window_->setWindowFlag(Qt::FramelessWindowHint, true);
    window_->installEventFilter(this);
    // Sets the first mask now; later ones follow Resize events in eventFilter.
    UpdateMask();
}

TImageEx* WindowSkin::AddButton(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* button = new TImageEx(parent);
    button->setObjectName(name);
    button->setAccessibleName(SkinButtonText(name));
    button->setGeometry(geometry);
    LoadSkinImage(button, name + "1");
    // Highlighted under the mouse and while it has the keyboard focus.
    const auto look = [name](TImageEx* b, bool highlighted) { LoadSkinImage(b, highlighted ? name : name + "1"); };
    connect(button, &TImageEx::MouseEnter, this, [look](TImageEx* b) { look(b, true); });
    // Leaving keeps the highlight while the button still has focus, and losing focus keeps it
    // while the mouse is still over it.
    connect(button, &TImageEx::MouseLeave, this, [look](TImageEx* b) { look(b, b->hasFocus()); });
    connect(button, &TImageEx::FocusChanged, this,
            [look](TImageEx* b, bool focused) { look(b, focused || b->underMouse()); });
    return button;
}

TImageEx* WindowSkin::AddPicture(QWidget* parent, const QString& name, const QRect& geometry, bool dragHandle)
{
    auto* picture = new TImageEx(parent);
    picture->setObjectName(name);
    picture->setCursor(Qt::ArrowCursor);
    // Pictures take no focus, so keyboard navigation skips them.
    picture->setFocusPolicy(Qt::NoFocus);
    picture->setGeometry(geometry);
    LoadSkinImage(picture, name);
    if (dragHandle)
        AddDragHandle(picture);
    return picture;
}

void WindowSkin::AddDragHandle(QWidget* widget)
{
    widget->installEventFilter(this);
}

void WindowSkin::CentreOnScreen()
{
    // Without a primary screen the window stays put. Example: an available area centred at (960,
    // 540) and a 400x300 window, whose rect centre is (199, 149), moves it to (761, 391).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window_->move(screen->availableGeometry().center() - window_->rect().center());
}

void WindowSkin::Dim()
{
    window_->setWindowOpacity(kDimmedOpacity);
}

void WindowSkin::Undim()
{
    window_->setWindowOpacity(1.0);
}

bool WindowSkin::Dimmed() const
{
    // Any opacity below full counts as dimmed, not just kDimmedOpacity.
    return window_->windowOpacity() < 1.0;
}

void WindowSkin::RepaintChildren()
{
    for (QWidget* child : window_->findChildren<QWidget*>())
        child->update();
    window_->update();
}

WindowSkin::ModalScope::ModalScope(WindowSkin& skin) : skin_(skin)
{
    // eventFilter skips activation dimming while this count is above zero, so focus moving to the
    // dialog does not undo the dim.
    ++skin_.modalDepth_;
    skin_.Dim();
}

WindowSkin::ModalScope::~ModalScope()
{
    // Nested scopes undim only when the outermost one ends; children are repainted at every end.
    if (--skin_.modalDepth_ == 0)
        skin_.Undim();
    skin_.RepaintChildren();
}

void WindowSkin::UpdateMask()
{
    QPainterPath path;
    const QSize size = window_->size() + QSize(maskGrowth_, maskGrowth_);
    // With cornerEllipse 6 and maskGrowth 1, a 680x548 window gets a 681x549 rounded rectangle of
    // corner radius 3, whose polygon becomes the mask.
    path.addRoundedRect(QRectF(QPointF(0, 0), size), cornerEllipse_ / 2.0, cornerEllipse_ / 2.0);
    window_->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool WindowSkin::HandleDrag(QWidget* handle, QEvent* event)
{
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            return false;
        handle->releaseMouse();
        // The window manager moves the window when it can; otherwise follow
        // the mouse ourselves.
        manualDrag_ = !(window_->windowHandle() && window_->windowHandle()->startSystemMove());
        // The offset from the frame's top-left to the pointer keeps the same point of the window
        // under the mouse during a manual drag.
        dragOffset_ = mouse->globalPosition().toPoint() - window_->frameGeometry().topLeft();
        return true;
    case QEvent::MouseMove:
        if (manualDrag_ && (mouse->buttons() & Qt::LeftButton))
            window_->move(mouse->globalPosition().toPoint() - dragOffset_);
        // Move events are consumed only during a manual drag; a system move leaves them to others.
        return manualDrag_;
    case QEvent::MouseButtonRelease:
        // Every release ends a manual drag but is never consumed.
        manualDrag_ = false;
        return false;
    default:
        return false;
    }
}

bool WindowSkin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        // Window events are never consumed. Activation changes are ignored while a modal scope is
        // open, so its dim stays.
        if (event->type() == QEvent::Resize)
            UpdateMask();
        else if (event->type() == QEvent::ActivationChange && modalDepth_ == 0)
            window_->isActiveWindow() ? Undim() : Dim();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Any watched object other than the window is treated as a drag handle.
        return HandleDrag(static_cast<QWidget*>(watched), event);
    default:
        return false;
    }
}
