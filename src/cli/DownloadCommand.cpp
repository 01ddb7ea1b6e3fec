// clipfolio-cli download URL [--convert EXT] [--user NAME --password-stdin]
// [--to FOLDER]: queues one download task, converted when asked, the way the
// add task dialog makes it, and runs it with the task runner.
#include "cli/Command.h"
#include "cli/TaskQueueRun.h"
#include "core/app/DataFolder.h"
#include "core/convert/ConversionSettings.h"
#include "core/convert/OutputFormats.h"
#include "core/download/VideoIds.h"

#include <QDir>
#include <QFileInfo>

namespace {
int Usage(const QString& problem)
{
    return BadArguments("download", problem);
}

// The file name the add task dialog proposes for an address, and the
// extension of the download; an empty name when there is none.
struct ProposedName {
    QString Name;
    QString DownloadExt;
};

ProposedName ProposeName(const QString& address)
{
    const std::pair<const char*, QString> sites[] = {
        {"yt_", YouTubeVideoId(address)}, {"gl_", GoogleDocId(address)}, {"yh_", YahooVideoId(address)}};
    for (const auto& [prefix, id] : sites)
        if (!id.isEmpty())
            return {prefix + id + ".flv", ".flv"};
    const QString name = FileNameFromAddress(address);
    const QString suffix = QFileInfo(name).suffix().toLower();
    return {name, suffix.isEmpty() ? QString() : "." + suffix};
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

// Fills the task's files; empty when fine, else the problem.
QString PlaceFiles(TvdwTaskItem& task, const DownloadOptions& options)
{
    const ProposedName proposed = ProposeName(options.Address);
    if (proposed.Name.isEmpty())
        return "no file name can be made from the URL";
    QDir folder(options.Folder);
    if (!folder.mkpath("."))
        return "the folder " + options.Folder + " could not be created";
    task.DownloadExt = proposed.DownloadExt;
    if (options.ConvertExt.isEmpty()) {
        task.DownloadFile = folder.absoluteFilePath(proposed.Name);
        task.TargetExt = task.DownloadExt;
    } else {
        const QString outputName = QFileInfo(proposed.Name).completeBaseName() + options.ConvertExt;
        task.ConvertFile = folder.absoluteFilePath(outputName);
        const QString temporary = ProgramFolder() + "DlTemp/";
        if (!QDir().mkpath(temporary))
            return "the folder " + temporary + " could not be created";
        task.DownloadFile = temporary + outputName + task.DownloadExt;
        task.TargetExt = options.ConvertExt;
        ConversionSettings settings;
        FormatPresets(settings, options.ConvertExt);
        task.OutputOptions = ReadOutputOptions(settings);
        CompleteOutputOptions(task.OutputOptions, task.ConvertFile, options.ConvertExt);
    }
    // A file the user already has is never replaced by a download.
    const QString result = options.ConvertExt.isEmpty() ? task.DownloadFile : task.ConvertFile;
    if (QFileInfo::exists(result))
        return result + " exists already";
    return {};
}

int RunDownload(const QStringList& args)
{
    DownloadOptions options;
    if (const QString problem = ParseOptions(args, options); !problem.isEmpty())
        return Usage(problem);
    auto task = NewTask();
    task->Kind = options.ConvertExt.isEmpty() ? tkDownload : tkDownload | tkConvert;
    task->Source = options.Address;
    if (const QString problem = PlaceFiles(*task, options); !problem.isEmpty())
        return Usage(problem);
    if (!options.UserName.isEmpty()) {
        task->UserName = options.UserName;
        if (!ReadPasswordFromStdin(task->Password))
            return Usage("no password on standard input");
    }
    MemoryTaskGrid grid;
    InitTaskGrid(grid);
    TaskList list;
    AddTask(grid, list, std::move(task));
    return RunTaskQueue(grid, list);
}

const CliCommandRegistration registration(
    "download",
    {"URL [--convert EXT] [--user NAME --password-stdin] [--to FOLDER]",
     "Downloads the video of a page address (or a file address) into FOLDER (default: the current folder), "
     "converted to EXT when asked; the password comes from standard input. Exits 0 when the task finished.",
     RunDownload});
} // namespace
