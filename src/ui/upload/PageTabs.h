#pragma once
#include <QColor>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QStackedWidget;
class TImageEx;

// A row of picture tabs switching the pages of a stacked widget: the active
// tab shows the picture "PageDown", the others "PageUp", each with its
// caption on top (white, or the colours given).
class PageTabs : public QWidget {
    Q_OBJECT
public:
    PageTabs(const QStringList& captions, int tabWidth, QStackedWidget* pages, QWidget* parent);

    void Activate(int index);
    // Captions in normal, and in hover while the mouse is over their tab.
    void SetCaptionColours(const QColor& normal, const QColor& hover);
    int Active() const { return active_; }
    TImageEx* Tab(int index) const { return tabs_.at(size_t(index)); }

private:
    QStackedWidget* pages_;
    std::vector<TImageEx*> tabs_;
    std::vector<QLabel*> captions_;
    QColor normal_ = Qt::white;
    QColor hover_ = Qt::white;
    int active_ = 0;
};
