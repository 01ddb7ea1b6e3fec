/*
 * Describes the broadcasting and sharing options as one table of groups, each pointing at a record
 * member through a pointer-to-member. Copying options between records, saving and loading them in
 * the INI section "Options", and finding a choice by value are all driven by that table. The
 * recording date is kept apart as three decimal text members and converted to and from QDate here.
 */
#include "core/upload/VideoSettings.h"

#include "core/app/IniFile.h"

namespace {
const QString kSection = QStringLiteral("Options");
const QString kAutoSaveKey = QStringLiteral("AutoSaveUserAccount");

// Text that is not an integer, or is zero or negative, gives 0: "12" gives 12, "-3" gives 0, "x"
// gives 0.
int PositiveNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value > 0 ? value : 0;
}
} // namespace

const std::vector<VideoSettingGroup>& VideoSettingGroups()
{
    using R = RYoutubeUploadParameter;
    // Built once, on the first call. A group added here is copied, saved and loaded by the
    // functions below without any other change.
    static const std::vector<VideoSettingGroup> groups = {
        {"Broadcast Options", &R::Privacy, "field_privacy",
         {{"Public (share your video collection with the world)", "public"},
          {"Private (Viewable by you and up to 25 people)", "private"}}},
        {"Comments", &R::AllowComments, "allow_comments",
         {{"Allow comments to be added automatically.", "Yes"},
          {"Yes, allow comments after I approve them. Friends can add automatically.", "Friends"},
          {"Yes, allow comments after I approve them.", "Kinda"},
          {"No, don't allow comments.", "No"}}},
        {"Video Responses", &R::AllowResponses, "allow_responses",
         {{"Yes, allow video responses to be added automatically.", "Yes"},
          {"Yes, allow video responses after I approve them.", "Kinda"},
          {"No, don't allow video responses.", "No"}}},
        {"Comment Voting", &R::AllowCommentRatings, "allow_comment_ratings",
         {{"Yes, allow users to vote on comments.", "Yes"}, {"No, do not allow users to vote on comments.", "No"}}},
        {"Embedding", &R::AllowEmbedding, "allow_embedding",
         {{"Yes, external sites may embed and play this video.", "Yes"},
          {"No, external sites may NOT embed and play this video.", "No"}}},
        {"Syndication", &R::AllowSyndication, "allow_syndication",
         {{"Yes, make this video available on mobile phones and TV.", "Yes"},
          {"No, this video should not be available on mobile phones and TV.", "No"}}},
        {"Ratings", &R::AllowRatings, "allow_ratings",
         {{"Yes, allow this video to be rated by others.", "Yes"}, {"No, don't allow this video to be rated.", "No"}}},
    };
    return groups;
}

int ChoiceIndexOfValue(const VideoSettingGroup& group, const QString& value)
{
    // Ignores case, so a stored "yes" still selects the "Yes" choice; the first matching choice
    // wins.
    for (size_t i = 0; i < group.Choices.size(); ++i)
        if (group.Choices[i].Value.compare(value, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

std::optional<QDate> RecordingDate(const RYoutubeUploadParameter& record)
{
    // Any part that reads as 0 makes the date invalid: year 2009, month 0, day 5 gives no date.
    const QDate date(PositiveNumber(record.DateYear), PositiveNumber(record.DateMonth),
                     PositiveNumber(record.DateDay));
    // Combinations that do not form a date, such as month 2 with day 30, also give nullopt.
    if (date.year() <= 0 || !date.isValid())
        return std::nullopt;
    return date;
}

void SetRecordingDate(RYoutubeUploadParameter& record, const std::optional<QDate>& date)
{
    // Numbers are written without padding: 5 March 2009 gives day "5", year "2009" and month "3".
    // No date writes "0" to each, the same as the defaults.
    record.DateDay = date ? QString::number(date->day()) : "0";
    record.DateYear = date ? QString::number(date->year()) : "0";
    record.DateMonth = date ? QString::number(date->month()) : "0";
}

void CopyVideoSettings(RYoutubeUploadParameter& to, const RYoutubeUploadParameter& from)
{
    // Only the group members and the three date parts are copied. Title, keywords, ids and token
    // in the target stay as they were.
    for (const VideoSettingGroup& group : VideoSettingGroups())
        to.*group.Member = from.*group.Member;
    to.DateDay = from.DateDay;
    to.DateYear = from.DateYear;
    to.DateMonth = from.DateMonth;
}

void SaveUploadOptions(const RYoutubeUploadParameter& record, bool autoSaveUserAccount)
{
    const IniFile ini = AppIniFile();
    for (const VideoSettingGroup& group : VideoSettingGroups())
        ini.WriteString(kSection, group.IniKey, record.*group.Member);
    ini.WriteString(kSection, kAutoSaveKey, autoSaveUserAccount ? "Yes" : "No");
}

RYoutubeUploadParameter LoadUploadOptions(bool& autoSaveUserAccount)
{
    const IniFile ini = AppIniFile();
    RYoutubeUploadParameter record = DefaultUploadParameter();
    for (const VideoSettingGroup& group : VideoSettingGroups())
        record.*group.Member = ini.ReadString(kSection, group.IniKey, record.*group.Member);
    // Any stored text other than exactly "Yes" reads as false.
    autoSaveUserAccount = ini.ReadString(kSection, kAutoSaveKey, "Yes") == "Yes";
    return record;
}
