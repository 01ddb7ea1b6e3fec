#pragma once
#include "core/convert/OutputOptions.h"

#include <QString>

struct TvdwTaskItem;

// What the add task dialog holds when the user confirms it: the dialog
// copies its controls into this record and leaves the checks and the
// filling of the task to the functions below.
struct TaskEntry {
    bool DownloadMode = true;  // "Video Download" chosen (else "Video Convert")
    QString Address;           // as typed
    bool AccountShown = false; // the account group is visible
    QString UserName;          // as typed
    QString Password;
    QString InputFile;         // convert mode
    bool ConvertVideo = false; // always true in convert mode
    QString OutputExt;         // of the chosen output format; empty when none is chosen
    QString Folder;            // as typed; empty stands for the program folder
    QString FileName;          // output file name
    QString DownloadExt;       // what the download will be saved as
    TOutputOptions Conversion; // read from the conversion settings
};

// The first check the entry fails, in the order the dialog checks them.
enum class TaskEntryProblem { None, NoAddress, NoInputFile, NoFileName, FolderNotCreated };

// Checks the entry. A missing output folder is created with all its missing
// parents on the way (FolderNotCreated when that fails).
TaskEntryProblem CheckTaskEntry(const TaskEntry& entry);
// The message the dialog shows for a problem (empty for None).
QString TaskEntryMessage(TaskEntryProblem problem);

// The output folder the entry stands for, ending in "/", with doubled
// separators collapsed: remembered as the next default download folder.
QString EntryOutputFolder(const TaskEntry& entry);

// Fills the task from a checked entry: kind, source, account, file size,
// the download and convert files and the conversion options. A new task
// (newTask) starts with ".flv" as download and target extension. Nothing
// outside the task is touched.
void FillTaskFromEntry(TvdwTaskItem& task, const TaskEntry& entry, bool newTask);
