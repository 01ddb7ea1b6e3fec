#pragma once
#include "core/upload/UploadParameter.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The broadcasting and sharing options of an upload or an information save:
// groups of choices, each choice putting one value into one member of the
// upload record.
struct VideoSettingChoice {
    QString Caption;
    QString Value;
};
struct VideoSettingGroup {
    QString Title;
    QString RYoutubeUploadParameter::*Member;
    QString IniKey; // key in section "Options" of the INI file
    std::vector<VideoSettingChoice> Choices;
};
const std::vector<VideoSettingGroup>& VideoSettingGroups();

// The choice whose value equals the text without regard to letter case;
// -1 when none does.
int ChoiceIndexOfValue(const VideoSettingGroup& group, const QString& value);

// The recording date of a record: set when day, year and month are all
// non-zero numbers forming a date.
std::optional<QDate> RecordingDate(const RYoutubeUploadParameter& record);
// Day, year and month as decimal text without leading zeros, or "0" each.
void SetRecordingDate(RYoutubeUploadParameter& record, const std::optional<QDate>& date);

// Copies the option members (the groups' members and the date) of from.
void CopyVideoSettings(RYoutubeUploadParameter& to, const RYoutubeUploadParameter& from);

// The options memory of the upload dialog in section "Options": the
// groups' values and "AutoSaveUserAccount" ("Yes" or "No"). Saving writes
// even when other settings cannot be written. Loading starts from
// DefaultUploadParameter for missing keys; a missing "AutoSaveUserAccount"
// counts as "Yes".
void SaveUploadOptions(const RYoutubeUploadParameter& record, bool autoSaveUserAccount);
RYoutubeUploadParameter LoadUploadOptions(bool& autoSaveUserAccount);
