#pragma once
#include "core/upload/UploadParameter.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the upload dialog holds when the user confirms it: the dialog copies
// its controls into this record and leaves the checks, the upload records
// and the tasks to the functions below.
struct UploadEntry {
    QString UserName; // as typed
    QString Password;
    bool Batch = false; // "Batch Upload" active (else "Single Upload")
    // "Single Upload".
    QString Title;
    QString Keywords;
    QString Category; // display name, "---" for none
    QString Description;
    QString VideoFile;
    // "Batch Upload".
    QString KeywordsB;
    QString CategoryB;
    QString DescriptionB;
    QStringList Files; // full paths, in list order
    // The options page (its members and the recording date).
    RYoutubeUploadParameter Options = DefaultUploadParameter();
};

// The first check the entry fails, in the order the dialog checks them.
enum class UploadProblem { None, UserName, Password, Title, Tags, Category, Description, FileName, File };
UploadProblem CheckUploadEntry(const UploadEntry& entry);
// The video information editor uses the single page without account and
// file: its checks are title, tags, category and description, in that order.
UploadProblem CheckVideoInfoEntry(const UploadEntry& entry);
// "User Name ?", "Title ?", ...; empty for None.
QString UploadProblemMessage(UploadProblem problem);

// The single page as one record; the batch page as one record per file,
// titled with the file's name.
RYoutubeUploadParameter ReadSingleUpload(const UploadEntry& entry);
std::vector<RYoutubeUploadParameter> ReadBatchUploads(const UploadEntry& entry);
// What the information editor saves: the single page (without a file) for
// the video, session token and still ids of the record it was opened with.
RYoutubeUploadParameter ReadVideoInfoEntry(const UploadEntry& entry, const RYoutubeUploadParameter& opened);

// Adds the file to the batch list unless a path equal to it without regard
// to letter case is there already; false when it was.
bool AddUploadFile(QStringList& files, const QString& file);
