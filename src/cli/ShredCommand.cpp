// clipfolio-cli shred: overwrites each file twice, then removes it.
#include "cli/Command.h"
#include "core/duplicates/Shredder.h"

#include <QTextStream>

namespace {
int RunShred(const QStringList& files)
{
    if (files.isEmpty()) {
        QTextStream(stderr) << "clipfolio-cli shred: no file given\n";
        return 2;
    }
    int failures = 0;
    SetShredMessageHook([&failures](const QString& message) {
        ++failures;
        QTextStream(stderr) << message << "\n";
    });
    for (const QString& file : files)
        ShredFile(file, 1);
    SetShredMessageHook({});
    return failures == 0 ? 0 : 1;
}

const CliCommandRegistration registration(
    "shred", {"FILE...", "Overwrites each file twice with a pattern, renames it and deletes it.", RunShred});
} // namespace
