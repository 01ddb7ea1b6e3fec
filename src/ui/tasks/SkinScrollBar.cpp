/*
 * Builds a scroll bar out of skin pictures and turns mouse input on them into requests, leaving
 * the scrolling to its owner. The arrow buttons emit LineStep once on press and again every
 * kRepeatMs while held. The track parts on either side of the thumb emit PageStep. Dragging the
 * thumb emits ThumbDragged with a position worked out by GridScroll. The owner calls PlaceThumb to
 * show where the grid is, and Layout places all five parts again after each placement and each
 * resize.
 */
#include "ui/tasks/SkinScrollBar.h"

#include "core/tasks/GridScroll.h"
#include "ui/app/ImageEx.h"
#include "ui/app/WindowSkin.h"

#include <QMouseEvent>

SkinScrollBar::SkinScrollBar(Qt::Orientation orientation, WindowSkin& skin, QWidget* parent)
    : QWidget(parent), orientation_(orientation)
{
    const bool vertical = orientation == Qt::Vertical;
    // Both track parts use the same picture; only their geometry, set in Layout, tells them apart.
    back_ = skin.AddButton(this, vertical ? "bUp" : "bLeft", {});
    forward_ = skin.AddButton(this, vertical ? "bDown" : "bRight", {});
    before_ = skin.AddPicture(this, vertical ? "bVTrack" : "bHTrack", {}, false);
    after_ = skin.AddPicture(this, vertical ? "bVTrack" : "bHTrack", {}, false);
    thumb_ = skin.AddButton(this, vertical ? "bVBlock" : "bHBlock", {});
    // Mouse doubles of the grid's own scrolling, which the keyboard and
    // assistive tools use: plain pictures to them.
    for (TImageEx* part : {back_, forward_, thumb_}) {
        part->setFocusPolicy(Qt::NoFocus);
        part->setAccessibleName({});
    }

    // Pressed starts the repeat and Released from either arrow stops it, so a held arrow keeps
    // stepping until the button is let go.
    connect(back_, &TImageEx::Pressed, this, [this] { StartRepeat(-1); });
    connect(forward_, &TImageEx::Pressed, this, [this] { StartRepeat(1); });
    for (TImageEx* arrow : {back_, forward_})
        connect(arrow, &TImageEx::Released, this, [this] { repeat_.stop(); });
    connect(before_, &TImageEx::Clicked, this, [this] { emit PageStep(-1); });
    connect(after_, &TImageEx::Clicked, this, [this] { emit PageStep(1); });
    repeat_.setInterval(kRepeatMs);
    connect(&repeat_, &QTimer::timeout, this, [this] { emit LineStep(repeatDirection_); });
    // The filter only watches the thumb's mouse events to drive dragging; the thumb still receives
    // every event.
    thumb_->installEventFilter(this);
    // Sizes the parts at once, before any resize event or thumb placement arrives.
    Layout();
}

int SkinScrollBar::TrackLength() const
{
    // The two arrows take kArrowLength each from the bar's length, e.g. a bar 200 pixels tall has
    // a track of 174; a bar shorter than both arrows gives 0, not a negative length.
    return std::max(0, Along({width(), height()}) - 2 * kArrowLength);
}

QRect SkinScrollBar::Span(int start, int length) const
{
    // Negative lengths, which Layout can produce for the part after the thumb on a short track,
    // become empty rectangles.
    length = std::max(0, length);
    return orientation_ == Qt::Vertical ? QRect(0, start, width(), length) : QRect(start, 0, length, height());
}

void SkinScrollBar::StartRepeat(int direction)
{
    // The press itself is the first click; holding repeats it.
    repeatDirection_ = direction;
    emit LineStep(direction);
    repeat_.start();
}

void SkinScrollBar::PlaceThumb(int position)
{
    // A position of -1 means everything fits, and dragging is then ignored until a real position
    // is placed.
    canScroll_ = position >= 0;
    offset_ = GridScroll::ThumbOffset(TrackLength(), kThumbLength, position);
    Layout();
}

void SkinScrollBar::Layout()
{
    const int track = TrackLength();
    // Worked case: track 174 and offset 50 put the back arrow at 0..13, the part before the thumb
    // at 13 with length 50, the thumb at 63 with length 34, the part after it at 97 with length
    // 187 - 63 - 34 = 90, and the forward arrow at 187.
    const int end = kArrowLength + track;
    back_->setGeometry(Span(0, kArrowLength));
    forward_->setGeometry(Span(end, kArrowLength));
    const int thumbStart = kArrowLength + offset_;
    before_->setGeometry(Span(kArrowLength, offset_));
    // On a track shorter than the thumb, the thumb is cut to the track so it does not run over the
    // forward arrow.
    thumb_->setGeometry(Span(thumbStart, std::min(kThumbLength, track)));
    after_->setGeometry(Span(thumbStart + kThumbLength, end - thumbStart - kThumbLength));
}

void SkinScrollBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

bool SkinScrollBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != thumb_)
        return false;
    // Only mouse events are read as such; the thumb gets others too.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return false;
    // Every case returns false, so the thumb keeps its own handling of presses and releases
    // alongside the dragging.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            dragging_ = true;
            // Global coordinates are used because the thumb moves under the mouse, which would
            // make positions local to it drift during the drag.
            dragStartMouse_ = Along(mouse->globalPosition().toPoint());
            dragStartOffset_ = offset_;
        }
        return false;
    case QEvent::MouseMove:
        if (dragging_ && canScroll_ && (mouse->buttons() & Qt::LeftButton)) {
            const int moved = Along(mouse->globalPosition().toPoint()) - dragStartMouse_;
            // The new offset is counted from where the drag began, not from the last move, and is
            // clamped to the track so the thumb stays between the arrows.
            offset_ = GridScroll::ClampOffset(dragStartOffset_ + moved, TrackLength(), kThumbLength);
            Layout();
            emit ThumbDragged(GridScroll::PositionFromOffset(offset_, TrackLength(), kThumbLength));
        }
        return false;
    case QEvent::MouseButtonRelease:
        // Any button release ends the drag; later moves do nothing until the left button is
        // pressed on the thumb again.
        dragging_ = false;
        return false;
    default:
        return false;
    }
}
