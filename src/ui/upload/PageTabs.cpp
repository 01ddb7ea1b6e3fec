/*
 * Lays out one picture tab per caption side by side and ties each tab to the page of the same
 * index in the stacked widget. Activate is the one path for switching: it records the index, shows
 * that page and reloads the pictures, so the pressed look follows the current page. Caption
 * colours change as the mouse enters and leaves a tab.
 */
#include "ui/upload/PageTabs.h"

#include "ui/app/ImageEx.h"
#include "ui/app/PlainText.h"
#include "ui/app/SkinImage.h"

#include <QLabel>
#include <QStackedWidget>

namespace {
constexpr int kTabHeight = 24;
}

PageTabs::PageTabs(const QStringList& captions, int tabWidth, QStackedWidget* pages, QWidget* parent)
    : QWidget(parent), pages_(pages)
{
    // Each tab takes tabWidth plus a 2-pixel gap; e.g. two captions at 250 give a 504 by 24 strip.
    setFixedSize(int(captions.size()) * (tabWidth + 2), kTabHeight);
    for (int i = 0; i < captions.size(); ++i) {
        auto* tab = new TImageEx(this);
        tab->setGeometry(i * (tabWidth + 2), 0, tabWidth, kTabHeight);
        tab->setAccessibleName(captions[i]);
        auto* caption = new QLabel(captions[i], tab);
        caption->setTextFormat(Qt::PlainText);
        caption->setGeometry(tab->rect());
        caption->setAlignment(Qt::AlignCenter);
        // The label covers the whole tab; letting mouse events through keeps clicks, enter and
        // leave reaching the TImageEx.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        SetTextColour(caption, normal_);
        connect(tab, &TImageEx::Clicked, this, [this, i] { Activate(i); });
        // The lambdas read hover_ and normal_ when the event comes, so colours set later by
        // SetCaptionColours take effect.
        connect(tab, &TImageEx::MouseEnter, caption, [this, caption] { SetTextColour(caption, hover_); });
        connect(tab, &TImageEx::MouseLeave, caption, [this, caption] { SetTextColour(caption, normal_); });
        tabs_.push_back(tab);
        captions_.push_back(caption);
    }
    Activate(0);
}

void PageTabs::SetCaptionColours(const QColor& normal, const QColor& hover)
{
    normal_ = normal;
    hover_ = hover;
    for (QLabel* caption : captions_)
        SetTextColour(caption, caption->parentWidget()->underMouse() ? hover_ : normal_);
}

void PageTabs::Activate(int index)
{
    active_ = index;
    pages_->setCurrentIndex(index);
    // Every tab's picture is reloaded, not only those of the old and the new tab.
    for (size_t i = 0; i < tabs_.size(); ++i)
        LoadSkinImage(tabs_[i], int(i) == index ? "PageDown" : "PageUp");
}
