#pragma once
#include <QLabel>

// A text link of a title strip: hand cursor, underlined while the mouse is
// over it, Clicked on a left-button release inside it or on Space or Enter
// while it has the keyboard focus.
class TextLink : public QLabel {
    Q_OBJECT
public:
    TextLink(const QString& text, QWidget* parent);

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
};
