// clipfolio-cli fetch URL FILE: fetches an address into a file the way the
// application fetches videos, printing progress. The body goes to a
// temporary file beside FILE that replaces FILE only once it arrived whole,
// so a failed fetch never spoils an existing file.
#include "cli/Command.h"
#include "core/app/FileSize.h"
#include "core/download/FetchUrl.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>

#include <cstdio>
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

int RunFetch(const QStringList& args)
{
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "Usage: clipfolio-cli fetch URL FILE\n";
        return 2;
    }
    const QString& address = args[0];
    const QString target = QFileInfo(args[1]).absoluteFilePath();
    QTemporaryFile part(QFileInfo(target).absolutePath() + "/.clipfolio-fetch-XXXXXX");
    if (!part.open()) {
        err << "clipfolio-cli: cannot write beside " << target << "\n";
        return 1;
    }
    // A temporary file is private; the result gets the usual permissions.
    const QFileInfo existing(target);
    part.setPermissions(existing.exists() ? existing.permissions()
                                          : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    FileSink sink(part.fileName());
    if (!sink.Open()) {
        err << "clipfolio-cli: cannot write " << part.fileName() << ": " << sink.ErrorString() << "\n";
        return 1;
    }
    int64_t total = 0;
    HttpClient client;
    client.SetNotifications(ProgressPrinter(err, total));
    const bool fetched = FetchUrl(&client, address, sink, false);
    const bool stored = sink.Close();
    if (!fetched) {
        err << "clipfolio-cli: fetching " << address << " failed"
            << (client.ErrorText().isEmpty() ? QString() : ": " + client.ErrorText()) << "\n";
        return 1;
    }
    if (!stored || std::rename(QFile::encodeName(part.fileName()).constData(),
                               QFile::encodeName(target).constData()) != 0) {
        err << "clipfolio-cli: cannot write " << target << "\n";
        return 1;
    }
    part.setAutoRemove(false); // renamed: nothing left to remove
    err << "Saved " << FormatFileSize(QFileInfo(target).size()) << " to " << target << "\n";
    return 0;
}

const CliCommandRegistration registration(
    "fetch", {"URL FILE", "Fetches an http:// address into FILE, printing progress; 0 only when the whole body arrived.",
              RunFetch});
} // namespace
