#pragma once
#include "core/upload/UploadParameter.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QRadioButton;

// The texts in which the two windows showing the options differ.
struct VideoSettingsCaptions {
    QString DateGroup = "Date Option";
    // The "Broadcast Options" choices in order; empty: the upload dialog's.
    QStringList Broadcast;
};

// "Broadcasting and Sharing Options": one radio group per option of an
// upload record and the recording date, shown the same way by the upload
// dialog and the video information editor. UI thread only.
class VideoSettingsPages : public QWidget {
    Q_OBJECT
public:
    explicit VideoSettingsPages(QWidget* parent = nullptr, const VideoSettingsCaptions& captions = {});

    // Selects in each group the choice whose value equals the record's
    // member without regard to letter case (a group whose value matches no
    // choice stays as it is); shows the recording date checked when the
    // record has one, otherwise today unchecked.
    void ShowParameter(const RYoutubeUploadParameter& record);
    // Puts the chosen values and the date ("0" each while unchecked) into
    // the record.
    void ReadInto(RYoutubeUploadParameter& record) const;

    // Choice index of group (in VideoSettingGroups order).
    QRadioButton* Choice(int group, int index) const;
    QCheckBox* DateBox() const { return dateBox_; }
    QDateEdit* DateField() const { return date_; }
    QWidget* DateGroup() const { return dateGroup_; }

signals:
    // The user clicked one of the choices.
    void ChoiceClicked();

private:
    std::vector<QButtonGroup*> groups_;
    QWidget* dateGroup_;
    QCheckBox* dateBox_;
    QDateEdit* date_;
};
