// clipfolio-cli resolve URL: prints the address of the video file behind a
// video page address or embed code, the way a download task finds it.
#include "cli/Command.h"
#include "core/download/HttpClient.h"
#include "core/download/VideoAddress.h"

#include <QTextStream>

namespace {
int RunResolve(const CliArguments& args)
{
    const QString address = args.Positional()[0];
    // Like the task runner's: redirections are handled by the resolution itself.
    HttpClient client;
    client.SetFollowRedirects(false);
    const QString file = ResolveVideoAddress(&client, address);
    if (file.isEmpty()) {
        QTextStream(stderr) << "clipfolio-cli: no video file address found for " << address << "\n";
        return kExitFailed;
    }
    QTextStream(stdout) << file << "\n";
    return kExitDone;
}

const CliCommandRegistration registration(
    "resolve", {.Arguments = "URL",
                .Summary = "Prints the video file address behind a video page address; 1 when none is found.",
                .MinArguments = 1,
                .MaxArguments = 1,
                .Run = RunResolve});
} // namespace
