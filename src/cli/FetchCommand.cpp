// clipfolio-cli fetch URL FILE: fetches an address into a file the way the
// application fetches videos, printing progress. The body goes to a
// temporary file beside FILE that replaces FILE only once it arrived whole,
// so a failed fetch never spoils an existing file.
#include "cli/Command.h"
#include "cli/InterruptWatch.h"
#include "core/app/FileNameBytes.h"
#include "core/app/FileSize.h"
#include "core/download/FetchUrl.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
TransferNotifications ProgressPrinter(QTextStream& err, int64_t& total)
{
    const bool terminal = isatty(fileno(stderr));
    TransferNotifications notifications;
    notifications.OnTransferBegin = [&total](HttpClient&, TransferDirection direction, int64_t size) {
        if (direction == TransferDirection::Receive)
            total = size;
    };
    notifications.OnTransferProgress = [&err, &total, terminal](HttpClient&, TransferDirection direction,
                                                                int64_t count) {
        if (direction != TransferDirection::Receive)
            return;
        err << (terminal ? "\r" : "") << "Received " << FormatFileSize(count);
        if (total > 0)
            err << " of " << FormatFileSize(total) << " (" << count * 100 / total << "%)";
        err << (terminal ? "   " : "\n");
        err.flush();
    };
    notifications.OnTransferEnd = [&err, terminal](HttpClient&, TransferDirection direction) {
        if (direction == TransferDirection::Receive && terminal)
            err << "\n";
    };
    return notifications;
}

int RunFetch(const CliArguments& args)
{
    QTextStream err(stderr);
    const QString address = args.Positional()[0];
    const QString target = QFileInfo(args.Positional()[1]).absoluteFilePath();
    // Ctrl-C or SIGTERM cuts the transfer short; the temporary file then
    // goes away with `part` on the way out.
    HttpClient client;
    const InterruptWatch interrupt([&client] { client.Disconnect(); });
    QTemporaryFile part(QFileInfo(target).absolutePath() + "/.clipfolio-fetch-XXXXXX");
    if (!part.open()) {
        err << "clipfolio-cli fetch: cannot write beside " << target << ": " << part.errorString() << "\n";
        return kExitFailed;
    }
    // A temporary file is private; the result gets the usual permissions.
    const QFileInfo existing(target);
    part.setPermissions(existing.exists() ? existing.permissions()
                                          : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    FileSink sink(part.fileName());
    if (!sink.Open()) {
        err << "clipfolio-cli fetch: cannot write " << part.fileName() << ": " << sink.ErrorString() << "\n";
        return kExitFailed;
    }
    int64_t total = 0;
    client.SetNotifications(ProgressPrinter(err, total));
    const bool fetched = FetchUrl(&client, address, sink, false);
    const bool stored = sink.Close();
    if (interrupt.Signal() != 0) {
        err << "clipfolio-cli fetch: interrupted\n";
        return interrupt.ExitStatus();
    }
    if (!fetched) {
        // No request is made for any other scheme, so the client has no reason then.
        const QString reason = !client.ErrorText().isEmpty() ? client.ErrorText()
            : address.toLower().startsWith("http://")       ? QString("no answer")
                                                             : QString("only http:// addresses are fetched");
        err << "clipfolio-cli fetch: fetching " << address << " failed: " << reason << "\n";
        return kExitFailed;
    }
    if (!stored) {
        err << "clipfolio-cli fetch: cannot write " << target << ": " << sink.ErrorString() << "\n";
        return kExitFailed;
    }
    if (std::rename(QFile::encodeName(part.fileName()).constData(), PathBytes(target).constData()) != 0) {
        err << "clipfolio-cli fetch: cannot write " << target << ": " << std::strerror(errno) << "\n";
        return kExitFailed;
    }
    part.setAutoRemove(false); // renamed: nothing left to remove
    err << "Saved " << FormatFileSize(QFileInfo(target).size()) << " to " << target << "\n";
    return kExitDone;
}

const CliCommandRegistration registration(
    "fetch", {.Arguments = "URL FILE",
              .Summary = "Fetches an http:// address into FILE, printing progress; 0 only when the whole body arrived.",
              .MinArguments = 2,
              .MaxArguments = 2,
              .Run = RunFetch,
              .Notes = "The body arrives in a hidden temporary file beside FILE, which replaces FILE only once "
                       "the whole body is there; a failed or interrupted fetch (Ctrl-C, SIGTERM) removes it and "
                       "leaves FILE as it was."});
} // namespace
