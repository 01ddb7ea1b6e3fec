// clipfolio-cli resolve URL: prints the address of the video file behind a
// video page address or embed code, the way a download task finds it.
#include "cli/Command.h"
#include "core/download/HttpClient.h"
#include "core/download/VideoAddress.h"

#include <QTextStream>

namespace {
int RunResolve(const QStringList& args)
{
    if (args.size() != 1) {
        QTextStream(stderr) << "Usage: clipfolio-cli resolve URL\n";
        return 2;
    }
    // Like the task runner's: redirections are handled by the resolution itself.
    HttpClient client;
    client.SetFollowRedirects(false);
    const QString file = ResolveVideoAddress(&client, args[0]);
    if (file.isEmpty()) {
        QTextStream(stderr) << "clipfolio-cli: no video file address found for " << args[0] << "\n";
        return 1;
    }
    QTextStream(stdout) << file << "\n";
    return 0;
}

const CliCommandRegistration registration(
    "resolve", {"URL", "Prints the video file address behind a video page address; 1 when none is found.", RunResolve});
} // namespace
