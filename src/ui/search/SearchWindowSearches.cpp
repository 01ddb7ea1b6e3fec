// The search window's searches: keyword and browse searches, their pages
// and thumbnails.
#include "ui/search/SearchWindow.h"

#include "core/app/DataFolder.h"
#include "core/download/VideoSites.h"
#include "core/search/KeywordSearch.h"
#include "core/search/SearchAddresses.h"
#include "core/search/SearchWebVideoToday.h"
#include "ui/app/ImageEx.h"
#include "ui/app/ProgramPictures.h"
#include "ui/search/VideoResultGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>

// True while either engine's slot holds a running search; a slot empties when its search finishes
// or is stopped.
bool TForm_SearchVideo::KeywordSearching() const
{
    return youtube_.Filled() || yahoo_.Filled();
}

bool TForm_SearchVideo::BrowseSearching() const
{
    return browse_.Filled();
}

// Every search shares the page handler; keyword searches pass the finishing thread on to
// OnKeywordSearchFinish, which frees the matching slot.
SearchHandlers TForm_SearchVideo::Handlers(bool keyword)
{
    SearchHandlers handlers;
    handlers.OnSearchPage = [this](const TVideoSearchResults& results, int serial) { OnSearchPage(results, serial); };
    if (keyword) {
        handlers.OnSearchStart = [this](TSearchThread&) { OnKeywordSearchStart(); };
        handlers.OnSearchFinish = [this](TSearchThread& sender) { OnKeywordSearchFinish(&sender); };
    } else {
        handlers.OnSearchStart = [this](TSearchThread&) { OnBrowseSearchStart(); };
        // Acts only when the finishing search is the one browse_ holds; otherwise the slot and the
        // controls are left alone.
        handlers.OnSearchFinish = [this](TSearchThread& sender) {
            if (browse_.Holds(sender)) {
                browse_.Release();
                OnBrowseSearchFinish();
            }
        };
    }
    return handlers;
}

void TForm_SearchVideo::ClearGrid()
{
    // Called before every new search, including a keyword search that then finds the box empty.
    tvSearchVideoList->Rows().Clear();
    // Thumbnails not yet asked for belong to the rows just gone.
    thumbnails_.DropQueued();
    Label_ListState->setText("File Counts: 0");
}

void TForm_SearchVideo::ShowBusy(bool busy)
{
    // Stopping deletes the movie and clears the label, so the next start builds a fresh one.
    if (!busy) {
        Image_SearchGIF->clear();
        delete std::exchange(busy_, nullptr);
        return;
    }
    // Already animating: a second start keeps the running movie.
    if (busy_)
        return;
    busy_ = new QMovie(ProgramFolder() + kBusyPictureFile, QByteArray(), this);
    // A missing or unreadable picture file leaves no animation rather than an invalid movie.
    if (!busy_->isValid()) {
        delete std::exchange(busy_, nullptr);
        return;
    }
    Image_SearchGIF->setMovie(busy_);
    busy_->start();
}

void TForm_SearchVideo::StartKeywordSearch()
{
    // The grid is cleared even when the keyword turns out to be empty.
    ClearGrid();
    const QString keyword = Edit_SearchStr->text().trimmed();
    if (keyword.isEmpty())
        return;
    const QString encoded = EncodeKeyword(keyword);
    // Raising the serial makes pages and thumbnails tagged with an older one be dropped; e.g. once
    // search 3 starts, a late page of search 2 is ignored in OnSearchPage.
    ++searchSerial_;
    ShowBusy(true);
    const bool safe = CheckBox_SafeSearch->isChecked();
    // Each checked engine gets its own search with the same serial, so pages from both append to
    // the one grid.
    if (RadioButton_youtube->isChecked())
        youtube_.Hold(TSearchWebVideo::Start(encoded, safe, searchSerial_, Handlers(true), SearchWindowInvoker()));
    if (RadioButton_yahoo->isChecked())
        yahoo_.Hold(TSearchYahooVideo::Start(encoded, safe, searchSerial_, Handlers(true), SearchWindowInvoker()));
}

void TForm_SearchVideo::StopKeywordSearch()
{
    // With nothing running there is nothing to stop, and the controls stay as they are.
    if (!KeywordSearching())
        return;
    Label_Stoping->show();
    youtube_.Stop();
    yahoo_.Stop();
    // Null sender: both slots are already empty, so this restores the controls at once.
    OnKeywordSearchFinish(nullptr);
}

void TForm_SearchVideo::OnKeywordSearchStart()
{
    // Locks the keyword controls while searching; each engine's start runs this again with the
    // same effect.
    btnStartSearch->hide();
    btnStopSearch->show();
    for (QWidget* control : std::initializer_list<QWidget*>{Edit_SearchStr, CheckBox_SafeSearch, RadioButton_youtube,
                                                            RadioButton_yahoo})
        control->setEnabled(false);
}

void TForm_SearchVideo::OnKeywordSearchFinish(const TSearchThread* sender)
{
    // Releases only the finishing engine's slot; the controls come back once both are empty, e.g.
    // YouTube finishing while Yahoo still runs changes nothing visible.
    if (sender && youtube_.Holds(*sender))
        youtube_.Release();
    if (sender && yahoo_.Holds(*sender))
        yahoo_.Release();
    if (KeywordSearching())
        return;
    btnStartSearch->show();
    btnStopSearch->hide();
    for (QWidget* control : std::initializer_list<QWidget*>{Edit_SearchStr, CheckBox_SafeSearch, RadioButton_youtube,
                                                            RadioButton_yahoo})
        control->setEnabled(true);
    Label_Stoping->hide();
    ShowBusy(false);
}

void TForm_SearchVideo::StartBrowseSearch()
{
    ClearGrid();
    ++searchSerial_;
    // The three lists' current texts choose the addresses to load; the search is tagged with the
    // new serial just like keyword searches.
    const QStringList addresses = BrowseAddressesForChoice(YouTubeHost(), ComboBox_Category->currentText(),
                                                           ComboBox_VideoType->currentText(),
                                                           ComboBox_VideoTime->currentText());
    browse_.Hold(TSearchWebVideoToday::Start(addresses, searchSerial_, 0, Handlers(false), SearchWindowInvoker()));
}

void TForm_SearchVideo::StopBrowseSearch()
{
    if (!browse_.Filled())
        return;
    Label_NewStoping->show();
    browse_.Stop();
    OnBrowseSearchFinish();
}

void TForm_SearchVideo::OnBrowseSearchStart()
{
    btnStartSearchNew->hide();
    btnStopSearchNew->show();
    for (QComboBox* list : {ComboBox_Category, ComboBox_VideoType, ComboBox_VideoTime})
        list->setEnabled(false);
    ShowBusy(true);
    // The keyword tab caption is hidden while a browse search runs and shown again in
    // OnBrowseSearchFinish.
    keywordTabLabel_->hide();
}

void TForm_SearchVideo::OnBrowseSearchFinish()
{
    btnStartSearchNew->show();
    btnStopSearchNew->hide();
    for (QComboBox* list : {ComboBox_Category, ComboBox_VideoType, ComboBox_VideoTime})
        list->setEnabled(true);
    Label_NewStoping->hide();
    keywordTabLabel_->show();
    ShowBusy(false);
}

void TForm_SearchVideo::OnSearchPage(const TVideoSearchResults& results, int serial)
{
    // Pages from an earlier search are dropped.
    if (serial != searchSerial_)
        return;
    VideoResultModel& rows = tvSearchVideoList->Rows();
    // Only rows this page appends get a thumbnail request, from the old count to the new one; e.g.
    // 20 rows plus a page of 20 fetches rows 20 to 39.
    const int first = rows.rowCount();
    rows.AppendRows(results, placeholderBytes_, placeholder_);
    for (int row = first; row < rows.rowCount(); ++row)
        FetchThumbnail(row);
    Label_ListState->setText("File Counts: " + QString::number(rows.rowCount()));
}

void TForm_SearchVideo::FetchThumbnail(int row)
{
    const QString address = tvSearchVideoList->Rows().Row(row).Result.imgurl;
    // Rows without a thumbnail address keep the placeholder.
    if (address.isEmpty())
        return;
    // Tagged with the current serial; the column value handed back to the callback is ignored.
    thumbnails_.Fetch(address, row, VideoResultModel::IMG, searchSerial_,
                      [this](const QByteArray& buffer, int row, int, int serial) { OnThumbnail(buffer, row, serial); });
}

void TForm_SearchVideo::OnThumbnail(const QByteArray& buffer, int row, int serial)
{
    // An empty download leaves the placeholder in place.
    if (serial == searchSerial_ && !buffer.isEmpty())
        tvSearchVideoList->Rows().SetPicture(row, buffer);
}
