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
// Holds the command line as read, before any of it is checked against the address or the disk.
struct DownloadOptions {
    QString Address;
    QString ConvertExt; // with its dot; empty: no conversion
    QString UserName;
    bool PasswordFromStdin = false;
    // Defaults to the working folder at the moment the options are made.
    QString Folder = QDir::currentPath();
};

// Empty when the arguments are fine, else what is wrong with them.
QString ReadOptions(const CliArguments& args, DownloadOptions& options)
{
    // Index 0 always exists, because MinArguments and MaxArguments are both 1.
    options.Address = args.Positional()[0].trimmed();
    if (args.IsSet("convert")) {
        const QString ext = args.Value("convert").toLower();
        // "mp4", ".mp4" and "MP4" all become ".mp4".
        options.ConvertExt = ext.startsWith('.') ? ext : "." + ext;
    }
    options.UserName = args.Value("user").trimmed();
    options.PasswordFromStdin = args.IsSet("password-stdin");
    if (args.IsSet("to"))
        options.Folder = args.Value("to");
    // These checks run after every option has been read, so the first problem found is the one
    // reported.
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
    // The proposed file name and download extension are both derived from the address alone, with
    // nothing fetched yet.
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
    // When converting, the proposed name takes the conversion extension, so the name checked below
    // is that of the final file.
    entry.FileName = entry.ConvertVideo ? ChangeFileExt(proposed.FileName, options.ConvertExt) : proposed.FileName;
    if (entry.ConvertVideo) {
        ConversionSettings settings;
        FormatPresets(settings, options.ConvertExt);
        entry.Conversion = ReadOutputOptions(settings);
    }
    // The entry is checked before any folder is created, so an entry that is refused leaves
    // nothing on disk.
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

// Arguments are checked in order: options, then the password, then the task. Any refusal exits 2
// before a task runs.
int RunDownload(const CliArguments& args)
{
    DownloadOptions options;
    if (const QString problem = ReadOptions(args, options); !problem.isEmpty())
        return args.Bad(problem);
    QString password;
    // Standard input is read only when a user name is given. --password-stdin without --user reads
    // nothing.
    if (!options.UserName.isEmpty() && !ReadPasswordFromStdin(password))
        return args.Bad("no password on standard input");
    auto task = NewTask();
    if (const QString problem = FillTask(*task, options, password); !problem.isEmpty())
        return args.Bad(problem);
    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    tasks.push_back(std::move(task));
    // The queue takes ownership of the single task, and its result becomes the exit status.
    return RunTaskQueue(std::move(tasks));
}

const CliCommandRegistration registration(
    "download",
    {.Arguments = "URL",
     .Summary = "Downloads the video of a page address (or a file address), converted when asked, the way a "
                "download task does. Exits 0 when the task finished.",
     .Options = {{"convert", "EXT", "Converts the video to the format of this extension, with its preset."},
                 {"user", "NAME", "Signs in to this account first; needs --password-stdin."},
                 PasswordStdinOption(),
                 {"to", "FOLDER", "Where the file goes (default: the current folder)."}},
     .MinArguments = 1,
     .MaxArguments = 1,
     .Run = RunDownload,
     .Notes = "An existing file is never replaced. A download that fails or is stopped (Ctrl-C, SIGTERM) "
              "removes the file it was writing, so that no partial file is left under the video's name; "
              "standard error says so."});
} // namespace
