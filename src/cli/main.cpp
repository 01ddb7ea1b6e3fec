// clipfolio-cli: scripting front end over the core. Commands register
// themselves (see Command.h); this file parses their arguments against their
// declarations and dispatches.
#include "cli/CliDocs.h"
#include "cli/Command.h"
#include "core/app/FileNameBytes.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

// A function-local static is built on its first call, so code that registers commands during
// static initialization, in whatever order the files run, finds the map ready; because it is a
// std::map, the commands come out in name order.
std::map<QString, CliCommand>& CliCommands()
{
    static std::map<QString, CliCommand> commands;
    return commands;
}

int CliArguments::Bad(const QString& problem) const
{
    // Every argument error goes through here: one line on standard error naming the command, and
    // the bad-arguments exit status for the caller to return.
    QTextStream(stderr) << "clipfolio-cli " << command_ << ": " << problem << "\n";
    return kExitBadArguments;
}

namespace {
void PrintHelp(FILE* to)
{
    QTextStream out(to);
    out << "Usage: clipfolio-cli COMMAND [ARGS...]\n"
           "       clipfolio-cli COMMAND --help   (the command's options)\n\nCommands:\n";
    for (const auto& [name, command] : CliCommands())
        out << "  " << name << " " << command.Arguments << "\n      " << command.Summary << "\n";
    out << "\n" << kExitStatusHelp;
}

void PrintCommandHelp(const QString& name, const CliCommand& command)
{
    QTextStream out(stdout);
    out << "Usage: clipfolio-cli " << name << (command.Options.empty() ? "" : " [OPTIONS]") << " "
        << command.Arguments << "\n"
        << command.Summary << "\n\nOptions:\n";
    std::vector<std::pair<QString, QString>> rows;
    for (const CliOption& option : command.Options)
        rows.emplace_back(OptionLabel(option), OptionHelp(option));
    rows.emplace_back("-h, --help", "Prints this help.");
    // The widest label sets the column width, so every help text starts at the same place.
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    for (const auto& [label, text] : rows)
        out << "  " << label.leftJustified(width) << "  " << text << "\n";
    if (!command.Notes.isEmpty())
        out << "\n" << command.Notes << "\n";
    out << "\n" << kExitStatusHelp;
}

// What is wrong with a declared option's value; empty when it is fine.
QString CheckValue(const CliOption& option, const QString& value)
{
    if (!option.Choices.isEmpty() && !option.Choices.contains(value))
        return "--" + option.Name + " takes one of " + option.Choices.join(", ") + ", not \"" + value + "\"";
    if (option.Range) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        const CliNumberRange& range = *option.Range;
        if (!ok || !std::isfinite(number) || number < range.Min || number > range.Max
            || (range.Integer && number != std::trunc(number)))
            return "--" + option.Name + " takes " + (range.Integer ? "a whole number" : "a number") + " from "
                + CliNumber(range.Min) + " to " + CliNumber(range.Max) + ", not \"" + value + "\"";
    }
    return {};
}

// Parses and checks the arguments, then runs the command.
int RunCommand(const QString& name, const CliCommand& command, const QStringList& args, int argc, char** argv)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{"h", "help"});
    parser.addOption(help);
    for (const CliOption& option : command.Options)
        parser.addOption(QCommandLineOption(option.Name, option.Description, option.ValueName, option.DefaultValue));
    const CliArguments arguments(name, parser);
    // The command name goes first because QCommandLineParser takes the first element as the
    // program name and skips it.
    if (!parser.parse(QStringList(name) + args))
        return arguments.Bad(parser.errorText());
    // Help wins over everything checked below, so --help works even with bad values or a wrong
    // number of arguments.
    if (parser.isSet(help)) {
        PrintCommandHelp(name, command);
        return kExitDone;
    }
    for (const CliOption& option : command.Options) {
        // Switches without a value name carry nothing to check, and a repeated option has each of
        // its values checked.
        if (option.ValueName.isEmpty() || !parser.isSet(option.Name))
            continue;
        for (const QString& value : parser.values(option.Name))
            if (const QString problem = CheckValue(option, value); !problem.isEmpty())
                return arguments.Bad(problem);
    }
    const qsizetype count = parser.positionalArguments().size();
    if (count < command.MinArguments)
        return arguments.Bad(command.Arguments + " expected (see clipfolio-cli " + name + " --help)");
    // A negative MaxArguments means there is no upper limit.
    if (command.MaxArguments >= 0 && count > command.MaxArguments)
        return arguments.Bad("too many arguments: " + EscapedPath(parser.positionalArguments().join(' ')));

    // The application object exists only for commands that need it, and only once the arguments
    // have passed; it is destroyed as this function returns. argc here is this function's own
    // copy, which lives just as long.
    std::optional<QCoreApplication> app;
    if (command.NeedsApplication)
        app.emplace(argc, argv);
    return command.Run(arguments);
}

#ifdef CLIPFOLIO_CLI_FULL_PROGRAM
// This program holds only the light commands (src/cli/CMakeLists.txt); the
// program with all of them takes over the process, so its exit status,
// signals and standard streams are the caller's directly.
int RunFullProgram(char** argv)
{
    QByteArray self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), size_t(self.size()));
    self.truncate(length > 0 ? length : 0);
    // The other program is taken from this program's folder: for /opt/x/clipfolio-cli, the path is
    // /opt/x/ followed by its name.
    const QByteArray program = self.left(self.lastIndexOf('/') + 1) + CLIPFOLIO_CLI_FULL_PROGRAM;
    ::execv(program.constData(), argv);
    // execv returns only when it failed, and it leaves the reason in errno.
    QTextStream(stderr) << "clipfolio-cli: cannot start " << EscapedPath(PathFromBytes(program)) << ": "
                        << std::strerror(errno) << "\n";
    return kExitFailed;
}
#endif
} // namespace

int main(int argc, char** argv)
{
#ifdef CLIPFOLIO_CLI_FULL_PROGRAM
    // With the other program built in, anything that is not a light command, including no
    // arguments and --help, is handed to it with the same argv.
    if (argc < 2 || !CliCommands().contains(PathFromBytes(argv[1])))
        return RunFullProgram(argv);
#endif
    // Kept byte for byte: a file name need not be UTF-8.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << PathFromBytes(argv[i]);
    // No arguments at all is a usage error, so the help goes to standard error with the
    // bad-arguments status; help that was asked for goes to standard output and succeeds.
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? kExitBadArguments : kExitDone;
    }
    // Hidden: the build makes the manual page and the completion with these.
    if (args[0] == "--manpage" || args[0] == "--bash-completion") {
        QTextStream(stdout) << (args[0] == "--manpage" ? ManualPage(CLIPFOLIO_VERSION) : BashCompletion());
        return kExitDone;
    }
    // takeFirst leaves only the command's own arguments for its parser.
    const QString name = args.takeFirst();
    const auto it = CliCommands().find(name);
    if (it == CliCommands().end()) {
        QTextStream(stderr) << "clipfolio-cli: unknown command \"" << EscapedPath(name) << "\" (see --help)\n";
        return kExitBadArguments;
    }
    return RunCommand(name, it->second, args, argc, argv);
}
