#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

// A sub-command of clipfolio-cli. Each command file registers itself with a
// static CliCommandRegistration; main() looks commands up by name.
struct CliCommand {
    QString usage;    // arguments, as shown by --help
    QString summary;  // one line
    std::function<int(const QStringList& args)> run; // returns the exit status
    // Whether the command needs a QCoreApplication (event loop, timers,
    // queued calls). Commands that only compute may do without one and save
    // its memory.
    bool needsApplication = true;
};

std::map<QString, CliCommand>& CliCommands();

// Prints "clipfolio-cli COMMAND: PROBLEM" to standard error and returns 2,
// the exit status of bad arguments.
int BadArguments(const QString& command, const QString& problem);

struct CliCommandRegistration {
    CliCommandRegistration(const QString& name, CliCommand command)
    {
        CliCommands().emplace(name, std::move(command));
    }
};
