// clipfolio-cli probe FILE: prints the media summary lines of a file.
#include "cli/Command.h"
#include "core/convert/MediaSummary.h"

#include <QTextStream>

namespace {
int RunProbe(const QStringList& args)
{
    if (args.size() != 1) {
        QTextStream(stderr) << "clipfolio-cli probe: one FILE is needed\n";
        return 2;
    }
    const QStringList lines = MediaSummary(args[0]);
    if (lines.isEmpty()) {
        QTextStream(stderr) << "clipfolio-cli probe: cannot read " << args[0] << "\n";
        return 1;
    }
    QTextStream out(stdout);
    for (const QString& line : lines)
        out << line << "\n";
    return 0;
}

const CliCommandRegistration registration(
    "probe",
    {"FILE", "Prints the media summary of FILE (format, duration, streams); exits 1 when unreadable.", RunProbe,
     false});
} // namespace
