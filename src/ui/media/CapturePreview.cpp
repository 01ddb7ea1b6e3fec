/*
 * Keeps the latest picture and repaints it scaled to fit on a black field. A left double click,
 * and each key press while it is a window, become signals.
 */
#include "ui/media/CapturePreview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CapturePreview::CapturePreview(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // paintEvent covers every pixel with black first, so Qt need not erase the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (isWindow())
        setFocusPolicy(Qt::StrongFocus); // keys reach it in full screen
}

void CapturePreview::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void CapturePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (picture_.isNull())
        return;
    // This is the largest size with the picture's shape that fits. A 640x480 picture in an 800x400
    // preview becomes 533x400, centred with about 133 px of black on either side.
    QRect target(QPoint(), picture_.size().scaled(size(), Qt::KeepAspectRatio));
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

void CapturePreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}

void CapturePreview::keyPressEvent(QKeyEvent* event)
{
    // As a child it lets the key take the normal route to its parent.
    if (!isWindow()) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit KeyPressed();
}
