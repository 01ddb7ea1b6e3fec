/*
 * Builds the options widget from the group table VideoSettingGroups: one box of radio buttons per
 * group, placed in a left or right column, then the date group at the bottom of the right column.
 * Each button's id in its QButtonGroup is its choice index, and groups_ holds the button groups in
 * table order, which is how ShowParameter and ReadInto translate between a record member's value
 * and the checked button. A click in any group is passed on as ChoiceClicked. The constructor ends
 * by showing the default record.
 */
#include "ui/upload/VideoSettingsPages.h"

#include "core/upload/VideoSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Groups in the right column (the longest choices are shared out evenly);
// the rest go left, the date goes right.
bool InRightColumn(size_t group)
{
    // Group indexes 2, 4 and 5 go right; every other index goes left.
    return group == 2 || group == 4 || group == 5;
}
} // namespace

VideoSettingsPages::VideoSettingsPages(QWidget* parent, const VideoSettingsCaptions& captions) : QWidget(parent)
{
    auto* columns = new QGridLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 0, 0);
    columns->addLayout(right, 0, 1);

    const auto& settings = VideoSettingGroups();
    for (size_t g = 0; g < settings.size(); ++g) {
        auto* box = new QGroupBox(settings[g].Title, this);
        auto* layout = new QVBoxLayout(box);
        layout->setSpacing(2);
        auto* buttons = new QButtonGroup(this);
        for (size_t c = 0; c < settings[g].Choices.size(); ++c) {
            // Only the first group's captions can be replaced, and only as many as were given;
            // e.g. two captions for a three-choice group replace the first two and keep the
            // table's third.
            const bool ownCaption = g == 0 && c < size_t(captions.Broadcast.size());
            auto* radio =
                new QRadioButton(ownCaption ? captions.Broadcast[qsizetype(c)] : settings[g].Choices[c].Caption, box);
            radio->setMinimumWidth(radio->sizeHint().width()); // never cut a choice short
            // The id is the choice index, so checkedId() leads straight back to Choices.
            buttons->addButton(radio, int(c));
            layout->addWidget(radio);
        }
        connect(buttons, &QButtonGroup::buttonClicked, this, &VideoSettingsPages::ChoiceClicked);
        // Pushed in table order, so groups_[g] belongs to settings[g]; ShowParameter, ReadInto and
        // Choice all index by that.
        groups_.push_back(buttons);
        (InRightColumn(g) ? right : left)->addWidget(box);
    }

    auto* dateGroup = new QGroupBox(captions.DateGroup, this);
    dateGroup_ = dateGroup;
    auto* dateLayout = new QGridLayout(dateGroup);
    dateBox_ = new QCheckBox("Date Recorded", dateGroup);
    date_ = new QDateEdit(dateGroup);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat("yyyy-MM-dd");
    dateLayout->addWidget(dateBox_, 0, 0);
    dateLayout->addWidget(date_, 0, 1);
    right->addWidget(dateGroup);
    left->addStretch();
    right->addStretch();

    // Starts on the defaults, so a record read before any ShowParameter call still gets a value
    // from every group.
    ShowParameter(DefaultUploadParameter());
}

void VideoSettingsPages::ShowParameter(const RYoutubeUploadParameter& record)
{
    const auto& settings = VideoSettingGroups();
    for (size_t g = 0; g < settings.size(); ++g) {
        // A value matching no choice gives -1, and that group keeps its current selection.
        const int index = ChoiceIndexOfValue(settings[g], record.*settings[g].Member);
        if (index >= 0)
            groups_[g]->button(index)->setChecked(true);
    }
    const std::optional<QDate> date = RecordingDate(record);
    // With no date the field still shows today, but unchecked.
    date_->setDate(date.value_or(QDate::currentDate()));
    dateBox_->setChecked(date.has_value());
}

void VideoSettingsPages::ReadInto(RYoutubeUploadParameter& record) const
{
    const auto& settings = VideoSettingGroups();
    for (size_t g = 0; g < settings.size(); ++g) {
        // -1 when no button in the group is checked, leaving that member of the record as it was.
        const int index = groups_[g]->checkedId();
        if (index >= 0)
            record.*settings[g].Member = settings[g].Choices[size_t(index)].Value;
    }
    SetRecordingDate(record, dateBox_->isChecked() ? std::optional<QDate>(date_->date()) : std::nullopt);
}

QRadioButton* VideoSettingsPages::Choice(int group, int index) const
{
    // at() throws std::out_of_range for a group outside groups_; an index with no button gives a
    // null result.
    return qobject_cast<QRadioButton*>(groups_.at(size_t(group))->button(index));
}
