#pragma once
#include <QImage>
#include <QWidget>

// A live picture drawn letter-boxed on black: the capture window's preview
// and, as a window of its own, its full screen form, which reports every
// key. UI thread only.
class CapturePreview : public QWidget {
    Q_OBJECT
public:
    explicit CapturePreview(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // A null picture leaves the preview black.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

signals:
    void DoubleClicked();
    void KeyPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage picture_;
};
