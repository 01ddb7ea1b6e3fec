/*
 * Checks an add task dialog entry and turns it into a task's fields. CheckTaskEntry stops at the
 * first failing check and may create the output folder, so it runs before FillTaskFromEntry.
 * Output paths are Folder, or the program folder when Folder is empty, joined with FileName, with
 * doubled separators collapsed.
 */
#include "core/tasks/TaskEntry.h"

#include "core/app/DataFolder.h"
#include "core/app/PathText.h"
#include "core/convert/OutputFormats.h"
#include "core/tasks/TaskItem.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString FolderOrProgramFolder(const TaskEntry& entry)
{
    return entry.Folder.isEmpty() ? ProgramFolder() : entry.Folder;
}

QString PathInFolder(const TaskEntry& entry)
{
    // The joining "/" can double one already at the folder's end; the collapse removes that.
    return CollapseDoubledSeparators(FolderOrProgramFolder(entry) + "/" + entry.FileName);
}
} // namespace

TaskEntryProblem CheckTaskEntry(const TaskEntry& entry)
{
    if (entry.DownloadMode && entry.Address.trimmed().isEmpty())
        return TaskEntryProblem::NoAddress;
    if (!entry.DownloadMode && !QFileInfo(entry.InputFile).isFile())
        return TaskEntryProblem::NoInputFile;
    if (FileNamePart(entry.FileName).isEmpty())
        return TaskEntryProblem::NoFileName;
    // An existing folder passes without mkpath. An empty Folder is not checked, since it stands
    // for the program folder.
    if (!entry.Folder.isEmpty() && !QFileInfo(entry.Folder).isDir() && !QDir().mkpath(entry.Folder))
        return TaskEntryProblem::FolderNotCreated;
    return TaskEntryProblem::None;
}

QString TaskEntryMessage(TaskEntryProblem problem)
{
    switch (problem) {
    case TaskEntryProblem::NoAddress:
        return "Please enter the URL of the video!";
    case TaskEntryProblem::NoInputFile:
        return "Please enter the File Name of the local video!";
    case TaskEntryProblem::NoFileName:
        return "Please enter the File Name of the video!";
    case TaskEntryProblem::FolderNotCreated:
        return "Video output directory could not be created,please redesignate.";
    case TaskEntryProblem::None:
        break;
    }
    return {};
}

QString EntryOutputFolder(const TaskEntry& entry)
{
    return CollapseDoubledSeparators(FolderOrProgramFolder(entry) + "/");
}

void FillTaskFromEntry(TvdwTaskItem& task, const TaskEntry& entry, bool newTask)
{
    // Only a new task gets the .flv defaults. An edited task keeps its extensions unless a branch
    // below sets them.
    if (newTask) {
        task.DownloadExt = ".flv";
        task.TargetExt = ".flv";
    }
    if (entry.DownloadMode) {
        task.Source = entry.Address;
        task.Kind = tkDownload | (entry.ConvertVideo ? tkConvert : 0);
        task.DownloadExt = entry.DownloadExt;
        // The account is cleared first, so hiding the account group drops any account an edited
        // task had.
        task.UserName.clear();
        task.Password.clear();
        if (entry.AccountShown) {
            task.UserName = entry.UserName.trimmed();
            task.Password = entry.Password;
        }
    } else {
        task.Source = entry.InputFile;
        task.Kind = tkConvert;
        task.FileSize = QFileInfo(entry.InputFile).size();
    }

    if (entry.ConvertVideo) {
        task.ConvertFile = PathInFolder(entry);
        // A converting task downloads into DlTemp under the program folder. The file is named from
        // the convert file's name part plus DownloadExt, which keeps the final output in the
        // chosen folder.
        task.DownloadFile = ProgramFolder() + "DlTemp/" + FileNamePart(task.ConvertFile) + task.DownloadExt;
        // With no format chosen (an edited task of a format the list lacks)
        // the task keeps its own.
        if (!entry.OutputExt.isEmpty())
            task.TargetExt = entry.OutputExt;
        task.OutputOptions = entry.Conversion;
        CompleteOutputOptions(task.OutputOptions, task.ConvertFile, task.TargetExt);
    } else {
        task.DownloadFile = PathInFolder(entry);
        // Without conversion the downloaded file is the output, so the target extension follows
        // the download extension.
        task.TargetExt = task.DownloadExt;
    }
}
