#pragma once
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QStackedWidget;
class TImageEx;

// A row of picture tabs switching the pages of a stacked widget: the active
// tab shows the picture "PageDown", the others "PageUp", each with its
// caption on top.
class PageTabs : public QWidget {
    Q_OBJECT
public:
    PageTabs(const QStringList& captions, int tabWidth, QStackedWidget* pages, QWidget* parent);

    void Activate(int index);
    int Active() const { return active_; }
    TImageEx* Tab(int index) const { return tabs_.at(size_t(index)); }

private:
    QStackedWidget* pages_;
    std::vector<TImageEx*> tabs_;
    int active_ = 0;
};
