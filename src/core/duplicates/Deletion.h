#pragma once
#include "core/duplicates/ResultList.h"

#include <QString>

#include <functional>
#include <vector>

// "File Deletion Options" of the results page.
enum class DeletionOption { RemoveToRecycleBin, DeleteDirectly, Pulverize };

// Texts of the window's message boxes around a deletion.
extern const char* const kDeleteConfirmationTitle; // "Twinsweep - Delete Confirmation"
QString DeleteConfirmationText(DeletionOption option);
extern const char* const kNothingSelectedText;     // after the confirmation, when nothing was marked

// One row of the finish list: the file and "Succeeded" or "Failed".
struct FinishRow {
    QString File;
    QString Status;
};

// The three lines of the "Results" box; the third is red when files failed.
struct FinishStatus {
    QString Line1;
    QString Line2;
    QString Line3;
    bool Line3Red = false;
};
// When the window is first shown, and after Back or Finish.
FinishStatus InitialFinishStatus();
FinishStatus ResetFinishStatus();

struct DeletionReport {
    int Found = 0;     // file rows
    int Selected = 0;  // marked file rows
    int Succeeded = 0;
    int Failed = 0;
    std::vector<FinishRow> Rows;

    int Processed() const { return Succeeded + Failed; }
    FinishStatus Status() const;
};

// Removes every marked file of the list, in list order, calling
// processPendingEvents before each row; the list itself is not changed.
// A file fails when it is no longer the regular file the scan saw (gone,
// replaced, or another size or modification time). "Delete directly" fails
// on a read-only file; "Pulverize" is PulverizeFile(path, 1); "Remove to
// recycle bin" uses the user's freedesktop.org trash.
DeletionReport DeleteMarkedFiles(const DuplicateResultList& list, DeletionOption option,
                                 const std::function<void()>& processPendingEvents);
