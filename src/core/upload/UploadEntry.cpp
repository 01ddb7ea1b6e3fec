/*
 * Turns the upload dialog's record into checks and upload records. CheckUploadEntry tests the
 * account fields first. It then checks either the single page, through VideoInfoProblem, or the
 * batch page's own fields, and stops at the first failure; UploadProblemMessage turns that result
 * into the dialog's prompt. The Read functions start each record through StartRecord, which begins
 * from DefaultUploadParameter and copies keywords, the category code, the description and the
 * option members. The Read functions then add the title and file. ReadVideoInfoEntry reuses the
 * single-page record and carries over the identifiers of the record the editor opened.
 */
#include "core/upload/UploadEntry.h"

#include "core/app/PathText.h"
#include "core/download/VideoCodes.h"
#include "core/upload/VideoSettings.h"

namespace {
// Keywords are trimmed but the description goes in as typed. The category display name is replaced
// by its code from VideoCategoryTable.
RYoutubeUploadParameter StartRecord(const UploadEntry& entry, const QString& keywords, const QString& category,
                                    const QString& description)
{
    RYoutubeUploadParameter record = DefaultUploadParameter();
    record.Keywords = keywords.trimmed();
    record.Category = CodeByName(VideoCategoryTable, category);
    record.Description = description;
    CopyVideoSettings(record, entry.Options);
    return record;
}

// A name the category table gives no code for counts as missing.
bool NoCategory(const QString& name)
{
    return CodeByName(VideoCategoryTable, name).isEmpty();
}

// The checks of a single video's information, without its file.
UploadProblem VideoInfoProblem(const UploadEntry& e)
{
    if (e.Title.trimmed().isEmpty())
        return UploadProblem::Title;
    if (e.Keywords.trimmed().isEmpty())
        return UploadProblem::Tags;
    if (NoCategory(e.Category))
        return UploadProblem::Category;
    if (e.Description.trimmed().isEmpty())
        return UploadProblem::Description;
    return UploadProblem::None;
}
} // namespace

UploadProblem CheckUploadEntry(const UploadEntry& e)
{
    if (e.UserName.trimmed().isEmpty())
        return UploadProblem::UserName;
    if (e.Password.trimmed().isEmpty())
        return UploadProblem::Password;
    // The single page needs its information and a file name. The batch page has no title check
    // because each file's name becomes its title.
    if (!e.Batch) {
        if (const UploadProblem problem = VideoInfoProblem(e); problem != UploadProblem::None)
            return problem;
        if (e.VideoFile.trimmed().isEmpty())
            return UploadProblem::FileName;
        return UploadProblem::None;
    }
    if (e.KeywordsB.trimmed().isEmpty())
        return UploadProblem::Tags;
    if (NoCategory(e.CategoryB))
        return UploadProblem::Category;
    if (e.DescriptionB.trimmed().isEmpty())
        return UploadProblem::Description;
    // An empty batch list reports File, not FileName.
    if (e.Files.isEmpty())
        return UploadProblem::File;
    return UploadProblem::None;
}

UploadProblem CheckVideoInfoEntry(const UploadEntry& entry)
{
    return VideoInfoProblem(entry);
}

// None falls out of the switch to the empty string.
QString UploadProblemMessage(UploadProblem problem)
{
    switch (problem) {
    case UploadProblem::UserName:
        return "User Name ?";
    case UploadProblem::Password:
        return "Password ?";
    case UploadProblem::Title:
        return "Title ?";
    case UploadProblem::Tags:
        return "Tags ?";
    case UploadProblem::Category:
        return "Category ?";
    case UploadProblem::Description:
        return "Description ?";
    case UploadProblem::FileName:
        return "File Name ?";
    case UploadProblem::File:
        return "File ?";
    case UploadProblem::None:
        break;
    }
    return {};
}

RYoutubeUploadParameter ReadSingleUpload(const UploadEntry& entry)
{
    RYoutubeUploadParameter record = StartRecord(entry, entry.Keywords, entry.Category, entry.Description);
    // Title and file path are trimmed here; batch records take each path as it stands.
    record.Title = entry.Title.trimmed();
    record.VideoFile = entry.VideoFile.trimmed();
    return record;
}

RYoutubeUploadParameter ReadVideoInfoEntry(const UploadEntry& entry, const RYoutubeUploadParameter& opened)
{
    RYoutubeUploadParameter record = ReadSingleUpload(entry);
    // The editor saves information for an existing video. So the file path is cleared, and the
    // video id, session token and still ids come from the opened record instead of the defaults.
    record.VideoFile.clear();
    record.VideoId = opened.VideoId;
    record.SessionToken = opened.SessionToken;
    record.CurrentStillId = opened.CurrentStillId;
    record.StillId = opened.StillId;
    return record;
}

std::vector<RYoutubeUploadParameter> ReadBatchUploads(const UploadEntry& entry)
{
    std::vector<RYoutubeUploadParameter> records;
    // Builds one record per path, in list order; an empty list gives an empty vector. Each title
    // comes from FileNamePart of the path.
    for (const QString& file : entry.Files) {
        RYoutubeUploadParameter record = StartRecord(entry, entry.KeywordsB, entry.CategoryB, entry.DescriptionB);
        record.Title = FileNamePart(file);
        record.VideoFile = file;
        records.push_back(std::move(record));
    }
    return records;
}

bool AddUploadFile(QStringList& files, const QString& file)
{
    // The test ignores case, so "C.flv" is refused while "c.flv" is listed, and the list keeps the
    // first spelling.
    if (files.contains(file, Qt::CaseInsensitive))
        return false;
    files << file;
    return true;
}
