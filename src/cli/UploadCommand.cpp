// clipfolio-cli upload FILE... --user NAME --password-stdin --title T
// --tags T --category NAME --description D [--private]: queues one upload
// task per file, the way the upload dialog makes them, and runs them with
// the task runner.
#include "cli/Command.h"
#include "cli/TaskQueueRun.h"
#include "core/download/VideoCodes.h"
#include "core/tasks/UploadTask.h"
#include "core/upload/UploadEntry.h"

#include <QFileInfo>

#include <map>

namespace {
int Usage(const QString& problem)
{
    return BadArguments("upload", problem);
}

struct UploadOptions {
    QStringList Files;
    bool PasswordFromStdin = false;
    bool Private = false;
    std::map<QString, QString> Values; // "--title" and the like, each present
};

const QStringList kValueOptions = {"--user", "--title", "--tags", "--category", "--description"};

// Empty when the arguments are fine, else what is wrong with them.
QString ParseOptions(const QStringList& args, UploadOptions& options)
{
    for (const QString& option : kValueOptions)
        options.Values[option] = QString();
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
    // Asked before the password is read from standard input.
    if (options.Values["--user"].trimmed().isEmpty())
        return UploadProblemMessage(UploadProblem::UserName);
    if (!options.PasswordFromStdin)
        return "--password-stdin is needed";
    return {};
}

// The upload dialog's single page, filled as the options say.
UploadEntry EntryFor(const UploadOptions& options, const QString& password, const QString& file)
{
    UploadEntry entry;
    entry.UserName = options.Values.at("--user");
    entry.Password = password;
    entry.Title = options.Values.at("--title");
    entry.Keywords = options.Values.at("--tags");
    entry.Category = options.Values.at("--category");
    entry.Description = options.Values.at("--description");
    entry.VideoFile = file;
    entry.Options.Privacy = options.Private ? "private" : "public";
    return entry;
}

int RunUpload(const QStringList& args)
{
    UploadOptions options;
    if (const QString problem = ParseOptions(args, options); !problem.isEmpty())
        return Usage(problem);
    QString password;
    if (!ReadPasswordFromStdin(password))
        return Usage("no password on standard input");

    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    for (const QString& file : options.Files) {
        const UploadEntry entry = EntryFor(options, password, file);
        if (const UploadProblem problem = CheckUploadEntry(entry); problem != UploadProblem::None) {
            QString message = UploadProblemMessage(problem);
            if (problem == UploadProblem::Category)
                message += " (one of: " + TableNames(VideoCategoryTable).join(", ") + ")";
            return Usage(message);
        }
        auto task = NewTask();
        FillUploadTask(*task, entry.UserName.trimmed(), password, ReadSingleUpload(entry));
        tasks.push_back(std::move(task));
    }
    return RunTaskQueue(std::move(tasks));
}

const CliCommandRegistration registration(
    "upload",
    {"FILE... --user NAME --password-stdin --title T --tags T --category NAME --description D [--private]",
     "Uploads each FILE to the account with the same information; the password comes from standard input. "
     "Exits 0 when every upload finished.",
     RunUpload});
} // namespace
