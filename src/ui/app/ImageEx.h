#pragma once
#include <QLabel>

// A picture control that tells its window when the mouse enters and leaves
// it, and when it is pressed, released and clicked. Skinned buttons use the
// hand cursor; pictures are stretched to the control's size.
class TImageEx : public QLabel {
    Q_OBJECT
public:
    explicit TImageEx(QWidget* parent = nullptr);

signals:
    void MouseEnter(TImageEx* sender);
    void MouseLeave(TImageEx* sender);
    void Pressed(TImageEx* sender, QPoint position);
    void Released(TImageEx* sender);
    void Clicked(TImageEx* sender);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
