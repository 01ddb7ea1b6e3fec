#pragma once
#include <QLabel>

// A picture control that tells its window when the mouse enters and leaves
// it, and when it is pressed, released and clicked. Skinned buttons use the
// hand cursor; pictures are stretched to the control's size. A button takes
// the keyboard focus, shows it with a dotted mark and is pressed with Space
// or Enter; plain pictures are made with Qt::NoFocus. A disabled button
// ignores the mouse and shows its resting picture (MouseLeave on disabling).
class TImageEx : public QLabel {
    Q_OBJECT
public:
    explicit TImageEx(QWidget* parent = nullptr);

public slots:
    // What a click, a key or an assistive tool's press action does.
    void Press();

signals:
    void MouseEnter(TImageEx* sender);
    void MouseLeave(TImageEx* sender);
    void Pressed(TImageEx* sender, QPoint position);
    void Released(TImageEx* sender);
    void Clicked(TImageEx* sender);
    void FocusChanged(TImageEx* sender, bool focused);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
