/*
 * Provides the texts of the deletion dialogs and of the finish report, and removes the marked
 * files of a result list. DeleteMarkedFiles walks a copy of the rows and counts file rows, marked
 * ones and outcomes. It checks that each marked file is unchanged since the scan, then removes it
 * in the chosen way. DeletionReport::Status turns the counts into the three report lines.
 */
#include "core/duplicates/Deletion.h"

#include "core/app/FileNameBytes.h"
#include "core/duplicates/FileStatus.h"
#include "core/duplicates/Shredder.h"

#include <QFile>

#include <unistd.h>

const char* const kDeleteConfirmationTitle = "Twinsweep - Delete Confirmation";
const char* const kNothingSelectedText = "Please select the items you want to remove first!";

QString DeleteConfirmationText(DeletionOption option)
{
    switch (option) {
    case DeletionOption::RemoveToRecycleBin:
        return "The selected files will be moved to the recycle bin \nwhere you can recover the files if "
               "needed. \n\nAre you sure to proceed?";
    case DeletionOption::DeleteDirectly:
        return "The files will be deleted and only can be recoverd with some applications of data "
               "recovery!\n\nAre you sure to proceed?";
    case DeletionOption::Pulverize:
        return "The files will be pulveriz and can not recovered!\n\nAre you sure to proceed?";
    }
    return {};
}

FinishStatus InitialFinishStatus()
{
    // Same three lines as Status() with every count at zero.
    return {"0 files have been found. 0 files were selected for deletion.",
            "0 files have been deleted successfully.", "Fail to delete 0 files.", false};
}

FinishStatus ResetFinishStatus()
{
    // The reset text says "scanned" where the initial text says "found".
    return {"0 files have been scanned. 0 files were selected for deletion.",
            "0 files have been deleted successfully", "Fail to delete 0 files", false};
}

FinishStatus DeletionReport::Status() const
{
    // The third line is red when at least one file failed.
    return {QString::asprintf("%d files have been found. %d files were selected for deletion.", Found, Selected),
            QString::asprintf("%d files have been deleted successfully.", Succeeded),
            QString::asprintf("Fail to delete %d files.", Failed), Failed > 0};
}

namespace {
bool RemoveFile(const QString& path, DeletionOption option)
{
    switch (option) {
    case DeletionOption::RemoveToRecycleBin:
        // The trash takes text names: one that is not UTF-8 would name
        // another file there, so such a file is not moved.
        return QFile::encodeName(path) == PathBytes(path) && QFile::moveToTrash(path);
    case DeletionOption::DeleteDirectly:
        // A read-only file fails before unlink is tried. unlink gets the raw path bytes, so names
        // in any encoding can be removed.
        return !ReadFileStatus(path).ReadOnly && ::unlink(PathBytes(path).constData()) == 0;
    case DeletionOption::Pulverize:
        return PulverizeFile(path, 1);
    }
    return false;
}
} // namespace

DeletionReport DeleteMarkedFiles(const DuplicateResultList& list, DeletionOption option,
                                 const std::function<void()>& processPendingEvents)
{
    DeletionReport report;
    // A copy: the events processed on the way must not pull the rows away.
    const std::vector<TSearchResult> rows = list.Rows();
    const ScanCriterion criterion = list.Criterion();
    for (const TSearchResult& row : rows) {
        // Runs before every row, whether it is a file or not, so the window keeps handling events
        // during a long removal.
        if (processPendingEvents)
            processPendingEvents();
        if (row.Kind != rkFile)
            continue;
        ++report.Found;
        if (!row.Selected)
            continue;
        ++report.Selected;
        const QString path = RowFilePath(row, criterion);
        // The && order means a file that changed since the scan is never removed; it is counted as
        // failed instead.
        const bool removed = UnchangedSince(path, row.Size, row.Modified) && RemoveFile(path, option);
        ++(removed ? report.Succeeded : report.Failed);
        // Each marked file row yields exactly one finish row, in list order.
        report.Rows.push_back({path, removed ? "Succeeded" : "Failed"});
    }
    return report;
}
