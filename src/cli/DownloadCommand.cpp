// clipfolio-cli download URL [--convert EXT] [--user NAME --password-stdin]
// [--to FOLDER]: queues one download task, converted when asked, the way the
// add task dialog makes it, and runs it with the task runner.
#include "cli/Command.h"
#include "cli/TaskQueueRun.h"
#include "core/app/DataFolder.h"
#include "core/app/PathText.h"
#include "core/convert/ConversionSettings.h"
#include "core/convert/OutputFormats.h"
#include "core/download/AddressCheck.h"
#include "core/tasks/TaskEntry.h"

#include <QDir>
#include <QFileInfo>

namespace {
int Usage(const QString& problem)
{
    return BadArguments("download", problem);
}

struct DownloadOptions {
    QString Address;
    QString ConvertExt; // with its dot; empty: no conversion
    QString UserName;
    bool PasswordFromStdin = false;
    QString Folder = QDir::currentPath();
};

// Empty when the arguments are fine, else what is wrong with them.
QString ParseOptions(const QStringList& args, DownloadOptions& options)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == "--password-stdin") {
            options.PasswordFromStdin = true;
            continue;
        }
        if (arg.startsWith("--")) {
            if (i + 1 >= args.size())
                return arg + " needs a value";
            const QString value = args[++i];
            if (arg == "--convert")
                options.ConvertExt = value.startsWith('.') ? value.toLower() : "." + value.toLower();
            else if (arg == "--user")
                options.UserName = value.trimmed();
            else if (arg == "--to")
                options.Folder = value;
            else
                return "unknown option " + arg + " (the password is read from standard input only)";
        } else if (options.Address.isEmpty()) {
            options.Address = arg.trimmed();
        } else {
            return "one URL only";
        }
    }
    if (options.Address.isEmpty())
        return "URL is needed";
    if (!options.UserName.isEmpty() && !options.PasswordFromStdin)
        return "--user needs --password-stdin";
    if (!options.ConvertExt.isEmpty() && OutputFormatIndexOfExt(options.ConvertExt) < 0)
        return "no output format has the extension " + options.ConvertExt;
    return {};
}

// Fills the task the way the add task dialog does for the same choices;
// empty when fine, else the problem.
QString FillTask(TvdwTaskItem& task, const DownloadOptions& options, const QString& password)
{
    const AddressCheck proposed = CheckVideoAddress(options.Address);
    if (proposed.FileName.isEmpty())
        return "no file name can be made from the URL";
    TaskEntry entry;
    entry.Address = options.Address;
    entry.AccountShown = !options.UserName.isEmpty();
    entry.UserName = options.UserName;
    entry.Password = password;
    entry.ConvertVideo = !options.ConvertExt.isEmpty();
    entry.OutputExt = options.ConvertExt;
    entry.Folder = QDir(options.Folder).absolutePath();
    entry.DownloadExt = proposed.DownloadExt;
    entry.FileName = entry.ConvertVideo ? ChangeFileExt(proposed.FileName, options.ConvertExt) : proposed.FileName;
    if (entry.ConvertVideo) {
        ConversionSettings settings;
        FormatPresets(settings, options.ConvertExt);
        entry.Conversion = ReadOutputOptions(settings);
    }
    if (const TaskEntryProblem problem = CheckTaskEntry(entry); problem != TaskEntryProblem::None)
        return TaskEntryMessage(problem);
    if (!EnsureProgramFolderLayout())
        return "the folder " + ProgramFolder() + "DlTemp/ could not be created";
    FillTaskFromEntry(task, entry, true);
    // A file the user already has is never replaced by a download.
    const QString result = entry.ConvertVideo ? task.ConvertFile : task.DownloadFile;
    if (QFileInfo::exists(result))
        return result + " exists already";
    return {};
}

int RunDownload(const QStringList& args)
{
    DownloadOptions options;
    if (const QString problem = ParseOptions(args, options); !problem.isEmpty())
        return Usage(problem);
    QString password;
    if (!options.UserName.isEmpty() && !ReadPasswordFromStdin(password))
        return Usage("no password on standard input");
    auto task = NewTask();
    if (const QString problem = FillTask(*task, options, password); !problem.isEmpty())
        return Usage(problem);
    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    tasks.push_back(std::move(task));
    return RunTaskQueue(std::move(tasks));
}

const CliCommandRegistration registration(
    "download",
    {"URL [--convert EXT] [--user NAME --password-stdin] [--to FOLDER]",
     "Downloads the video of a page address (or a file address) into FOLDER (default: the current folder), "
     "converted to EXT when asked; the password comes from standard input. Exits 0 when the task finished.",
     RunDownload});
} // namespace
