// clipfolio-cli upload FILE... --user NAME --password-stdin --title T
// --tags T --category NAME --description D [--private]: queues one upload
// task per file, the way the upload dialog makes them, and runs them with
// the task runner.
#include "cli/Command.h"
#include "cli/TaskQueueRun.h"
#include "core/search/VideoCodes.h"
#include "core/upload/UploadParameter.h"

#include <QFileInfo>

#include <map>

namespace {
int Usage(const QString& problem)
{
    return BadArguments("upload", problem);
}

struct UploadOptions {
    QStringList Files;
    QString UserName;
    bool PasswordFromStdin = false;
    bool Private = false;
    std::map<QString, QString> Values; // "--title" and the like
};

const QStringList kValueOptions = {"--user", "--title", "--tags", "--category", "--description"};

// Empty when the arguments are fine, else what is wrong with them.
QString ParseOptions(const QStringList& args, UploadOptions& options)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == "--password-stdin")
            options.PasswordFromStdin = true;
        else if (arg == "--private")
            options.Private = true;
        else if (kValueOptions.contains(arg) && i + 1 < args.size())
            options.Values[arg] = args[++i];
        else if (arg.startsWith("--"))
            return "unknown option or missing value: " + arg + " (the password is read from standard input only)";
        else
            options.Files << QFileInfo(arg).absoluteFilePath();
    }
    if (options.Files.isEmpty())
        return "FILE is needed";
    for (const QString& file : options.Files)
        if (!QFileInfo(file).isFile())
            return "no such file: " + file;
    options.UserName = options.Values["--user"].trimmed();
    if (options.UserName.isEmpty())
        return "User Name ?";
    if (!options.PasswordFromStdin)
        return "--password-stdin is needed";
    if (options.Values["--title"].trimmed().isEmpty())
        return "Title ?";
    if (options.Values["--tags"].trimmed().isEmpty())
        return "Tags ?";
    if (options.Values["--description"].isEmpty())
        return "Description ?";
    if (CodeByName(VideoCategoryTable, options.Values["--category"]).isEmpty())
        return "Category ? (one of: " + TableNames(VideoCategoryTable).join(", ") + ")";
    return {};
}

int RunUpload(const QStringList& args)
{
    UploadOptions options;
    if (const QString problem = ParseOptions(args, options); !problem.isEmpty())
        return Usage(problem);
    QString password;
    if (!ReadPasswordFromStdin(password))
        return Usage("no password on standard input");

    RYoutubeUploadParameter params = DefaultUploadParameter();
    params.Title = options.Values["--title"].trimmed();
    params.Keywords = options.Values["--tags"].trimmed();
    params.Description = options.Values["--description"];
    params.Category = CodeByName(VideoCategoryTable, options.Values["--category"]);
    params.Privacy = options.Private ? "private" : "public";

    MemoryTaskGrid grid;
    InitTaskGrid(grid);
    TaskList list;
    for (const QString& file : options.Files) {
        auto task = NewTask();
        task->Kind = tkUpload;
        task->Source = file;
        task->FileSize = QFileInfo(file).size();
        task->UserName = options.UserName;
        task->Password = password;
        task->UploadParams = params;
        task->UploadParams.VideoFile = file;
        AddTask(grid, list, std::move(task));
    }
    return RunTaskQueue(grid, list);
}

const CliCommandRegistration registration(
    "upload",
    {"FILE... --user NAME --password-stdin --title T --tags T --category NAME --description D [--private]",
     "Uploads each FILE to the account with the same information; the password comes from standard input. "
     "Exits 0 when every upload finished.",
     RunUpload});
} // namespace
