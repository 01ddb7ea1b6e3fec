// clipfolio-cli shred: overwrites each file twice, then removes it.
#include "cli/Command.h"
#include "core/app/FileNameBytes.h"
#include "core/duplicates/Shredder.h"

#include <QTextStream>

namespace {
// One bad file is enough for the failed exit status, while the remaining files are still shredded.
int RunShred(const CliArguments& args)
{
    int failures = 0;
    // Every message the shredder sends counts as one failed file, and it is escaped so that any
    // name prints on one line.
    SetShredMessageHook([&failures](const QString& message) {
        ++failures;
        QTextStream(stderr) << EscapedPath(message) << "\n";
    });
    for (const QString& file : args.Positional())
        ShredFile(file, 1);
    // Cleared before returning, because the hook holds a reference to failures, which is a local
    // of this call.
    SetShredMessageHook({});
    return failures == 0 ? kExitDone : kExitFailed;
}

const CliCommandRegistration registration(
    "shred", {.Arguments = "FILE...",
              .Summary = "Overwrites each file twice with a pattern, renames it and deletes it.",
              .MinArguments = 1,
              .Run = RunShred,
              .NeedsApplication = false,
              .Notes = "A file that is not a regular file, has no write permission or has other hard links (whose "
                       "data the overwrite would destroy) is left alone and reported as \"FILEis error\", as is a "
                       "file that could not be deleted. Put -- before a FILE that begins with a dash."});
} // namespace
