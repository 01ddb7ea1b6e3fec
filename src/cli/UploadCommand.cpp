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
const QStringList kValueOptions = {"user", "title", "tags", "category", "description"};

struct UploadOptions {
    QStringList Files;
    bool Private = false;
    std::map<QString, QString> Values; // "title" and the like, each present
};

// Empty when the arguments are fine, else what is wrong with them.
QString ReadOptions(const CliArguments& args, UploadOptions& options)
{
    for (const QString& option : kValueOptions)
        options.Values[option] = args.Value(option);
    options.Private = args.IsSet("private");
    for (const QString& file : args.Positional())
        options.Files << QFileInfo(file).absoluteFilePath();
    for (const QString& file : options.Files)
        if (!QFileInfo(file).isFile())
            return "no such file: " + file;
    // Asked before the password is read from standard input.
    if (options.Values["user"].trimmed().isEmpty())
        return UploadProblemMessage(UploadProblem::UserName);
    if (!args.IsSet("password-stdin"))
        return "--password-stdin is needed";
    return {};
}

// The upload dialog's single page, filled as the options say.
UploadEntry EntryFor(const UploadOptions& options, const QString& password, const QString& file)
{
    UploadEntry entry;
    entry.UserName = options.Values.at("user");
    entry.Password = password;
    entry.Title = options.Values.at("title");
    entry.Keywords = options.Values.at("tags");
    entry.Category = options.Values.at("category");
    entry.Description = options.Values.at("description");
    entry.VideoFile = file;
    entry.Options.Privacy = options.Private ? "private" : "public";
    return entry;
}

int RunUpload(const CliArguments& args)
{
    UploadOptions options;
    if (const QString problem = ReadOptions(args, options); !problem.isEmpty())
        return args.Bad(problem);
    QString password;
    if (!ReadPasswordFromStdin(password))
        return args.Bad("no password on standard input");

    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    for (const QString& file : options.Files) {
        const UploadEntry entry = EntryFor(options, password, file);
        if (const UploadProblem problem = CheckUploadEntry(entry); problem != UploadProblem::None) {
            QString message = UploadProblemMessage(problem);
            if (problem == UploadProblem::Category)
                message += " (one of: " + TableNames(VideoCategoryTable).join(", ") + ")";
            return args.Bad(message);
        }
        auto task = NewTask();
        FillUploadTask(*task, entry.UserName.trimmed(), password, ReadSingleUpload(entry));
        tasks.push_back(std::move(task));
    }
    return RunTaskQueue(std::move(tasks));
}

const CliCommandRegistration registration(
    "upload",
    {.Arguments = "FILE...",
     .Summary = "Uploads each FILE to the account with the same information. Exits 0 when every upload finished.",
     .Options = {{"user", "NAME", "The account."},
                 PasswordStdinOption(),
                 {"title", "T", "Title of every video."},
                 {"tags", "T", "Tags, separated by blanks."},
                 {"category", "NAME", "Category (see clipfolio-cli codes)."},
                 {"description", "D", "Description."},
                 {"private", "", "Uploads the videos as private."}},
     .MinArguments = 1,
     .Run = RunUpload});
} // namespace
