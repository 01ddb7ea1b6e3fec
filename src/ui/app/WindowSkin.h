#pragma once
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <utility>

class QWidget;
class TImageEx;

// What makes a top-level window of the application a skinned window:
// borderless, clipped to a rounded rectangle, dragged by its pictures,
// translucent (alpha 140) while inactive or while a modal dialog it opened
// is up, with every child repainted after such a dialog. A window owns one
// WindowSkin and builds its picture controls through it. UI thread only.
class WindowSkin : public QObject {
    Q_OBJECT
public:
    static constexpr double kDimmedOpacity = 140 / 255.0;

    // cornerEllipse: width and height of the corner ellipse; maskGrowth: how
    // far the rounded rectangle reaches past the client size.
    WindowSkin(QWidget* window, int cornerEllipse, int maskGrowth);

    // A skinned button named N showing N + "1", and N while the mouse is over it.
    TImageEx* AddButton(QWidget* parent, const QString& name, const QRect& geometry);
    // A stretched picture; a drag handle moves the window.
    TImageEx* AddPicture(QWidget* parent, const QString& name, const QRect& geometry, bool dragHandle);
    // A left-button press on the widget moves the window with the mouse.
    void AddDragHandle(QWidget* widget);

    // Drags the window for a mouse event on a handle the window filters
    // itself (e.g. a grid outside its cells). True when the event was used.
    bool HandleDrag(QWidget* handle, QEvent* event);

    void CentreOnScreen();
    void Dim();
    void Undim();
    void RepaintChildren();
    bool Dimmed() const;

    // Runs show (which opens a modal dialog) with the window dimmed, then
    // undims it and repaints its children. Returns what show returns.
    template <class Show>
    auto WhileDimmed(Show&& show)
    {
        ModalScope scope(*this);
        return std::forward<Show>(show)();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ModalScope {
    public:
        explicit ModalScope(WindowSkin& skin);
        ~ModalScope();
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        WindowSkin& skin_;
    };

    void UpdateMask();

    QWidget* window_;
    int cornerEllipse_;
    int maskGrowth_;
    int modalDepth_ = 0;
    bool manualDrag_ = false;
    QPoint dragOffset_;
};
