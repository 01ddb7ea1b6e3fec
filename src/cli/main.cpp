// clipfolio-cli: scripting front end over the core. Commands register
// themselves (see Command.h); this file only dispatches.
#include "cli/Command.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <optional>

std::map<QString, CliCommand>& CliCommands()
{
    static std::map<QString, CliCommand> commands;
    return commands;
}

int BadArguments(const QString& command, const QString& problem)
{
    QTextStream(stderr) << "clipfolio-cli " << command << ": " << problem << "\n";
    return 2;
}

namespace {
void PrintHelp(FILE* to)
{
    QTextStream out(to);
    out << "Usage: clipfolio-cli COMMAND [ARGS...]\n\nCommands:\n";
    for (const auto& [name, command] : CliCommands())
        out << "  " << name << " " << command.usage << "\n      " << command.summary << "\n";
}
} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    const auto it = CliCommands().find(name);
    if (it == CliCommands().end()) {
        QTextStream(stderr) << "clipfolio-cli: unknown command \"" << name << "\" (see --help)\n";
        return 2;
    }
    std::optional<QCoreApplication> app;
    if (it->second.needsApplication)
        app.emplace(argc, argv);
    return it->second.run(args);
}
