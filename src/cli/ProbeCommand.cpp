// clipfolio-cli probe FILE: prints the media summary lines of a file.
#include "cli/Command.h"
#include "core/convert/MediaSummary.h"

#include <QTextStream>

namespace {
// Runs without a QCoreApplication, since NeedsApplication is false.
int RunProbe(const CliArguments& args)
{
    // Index 0 always exists, because MinArguments and MaxArguments are both 1.
    const QString file = args.Positional()[0];
    const QStringList lines = MediaSummary(file);
    // An empty summary is taken to mean the file could not be read: the command exits 1 and writes
    // nothing to standard output.
    if (lines.isEmpty()) {
        QTextStream(stderr) << "clipfolio-cli probe: cannot read " << file << "\n";
        return kExitFailed;
    }
    QTextStream out(stdout);
    for (const QString& line : lines)
        out << line << "\n";
    // 0 is kExitDone.
    return 0;
}

const CliCommandRegistration registration(
    "probe",
    {.Arguments = "FILE",
     .Summary = "Prints the media summary of FILE (format, duration, streams); exits 1 when unreadable.",
     .MinArguments = 1,
     .MaxArguments = 1,
     .Run = RunProbe,
     .NeedsApplication = false});
} // namespace
