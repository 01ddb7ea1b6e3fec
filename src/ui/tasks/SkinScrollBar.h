#pragma once
#include <QPoint>
#include <QTimer>
#include <QWidget>

class TImageEx;
class WindowSkin;

// A scroll bar drawn from skin pictures: an arrow button at each end and a
// track split into the part before the thumb, the thumb (34 pixels long) and
// the part after it. It does not scroll anything itself: it asks for steps
// and positions (0..127) and shows the position it is given.
class SkinScrollBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbLength = 34;
    static constexpr int kArrowLength = 13;
    static constexpr int kRepeatMs = 100;

    SkinScrollBar(Qt::Orientation orientation, WindowSkin& skin, QWidget* parent);

    // Places the thumb for a grid position (-1: everything fits).
    void PlaceThumb(int position);
    int ThumbOffset() const { return offset_; }
    int TrackLength() const;

    TImageEx* BackArrow() const { return back_; }
    TImageEx* ForwardArrow() const { return forward_; }
    TImageEx* Thumb() const { return thumb_; }
    TImageEx* BeforeThumb() const { return before_; }
    TImageEx* AfterThumb() const { return after_; }

signals:
    void LineStep(int direction); // -1 up or left, +1 down or right
    void PageStep(int direction);
    void ThumbDragged(int position);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Along(const QPoint& p) const { return orientation_ == Qt::Vertical ? p.y() : p.x(); }
    QRect Span(int start, int length) const;
    void Layout();
    void StartRepeat(int direction);

    Qt::Orientation orientation_;
    TImageEx* back_;
    TImageEx* forward_;
    TImageEx* before_;
    TImageEx* thumb_;
    TImageEx* after_;
    QTimer repeat_;
    int repeatDirection_ = 0;
    int offset_ = 0;
    bool canScroll_ = false;
    bool dragging_ = false;
    int dragStartMouse_ = 0;
    int dragStartOffset_ = 0;
};
