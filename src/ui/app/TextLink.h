#pragma once
#include <QColor>
#include <QLabel>

// A text link of a title strip: hand cursor, underlined while the mouse is
// over it, Clicked on a left-button release inside it or on Space or Enter
// while it has the keyboard focus. SetColours gives it the look of the
// window it lies in.
class TextLink : public QLabel {
    Q_OBJECT
public:
    TextLink(const QString& text, QWidget* parent);

    // Drawn in `normal` on the window's background, in `underMouse` (instead
    // of underlined) while the mouse is over it.
    void SetColours(const QColor& normal, const QColor& underMouse);

public slots:
    void Press();

signals:
    void Clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetUnderline(bool on);
    void ShowHover(bool on);

    QColor normal_;
    QColor underMouse_;
};
