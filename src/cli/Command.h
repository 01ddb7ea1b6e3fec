#pragma once
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// Exit statuses of every command.
enum CliExit { kExitDone = 0, kExitFailed = 1, kExitBadArguments = 2 };

// A number an option takes: the parser refuses anything else.
struct CliNumberRange {
    double Min;
    double Max;
    bool Integer = true;
};

// One option of a command, kept as data: the parser, --help and any other
// description of the commands are made from these.
struct CliOption {
    QString Name;                         // long name, without "--"
    QString ValueName = {};               // empty: a switch
    QString Description = {};
    QStringList Choices = {};             // when set, the only values taken
    std::optional<CliNumberRange> Range = {};
    QString DefaultValue = {};
};

class CliArguments;

// A sub-command of clipfolio-cli. Each command file registers itself with a
// static CliCommandRegistration; main() looks commands up by name, parses
// the arguments against the declarations and runs the command.
struct CliCommand {
    QString Arguments = {}; // the positional arguments, as shown by --help
    QString Summary = {};   // one line
    std::vector<CliOption> Options = {};
    int MinArguments = 0;  // positional
    int MaxArguments = -1; // -1: no limit
    std::function<int(const CliArguments& args)> Run; // returns the exit status
    // Whether the command needs a QCoreApplication (event loop, timers,
    // queued calls). Commands that only compute may do without one and save
    // its memory.
    bool NeedsApplication = true;
    QString Notes = {}; // more help text: how the output reads, what is left behind
};

std::map<QString, CliCommand>& CliCommands();

// The parsed arguments of one command, and its one way to refuse them.
class CliArguments {
public:
    CliArguments(QString command, const QCommandLineParser& parser) : command_(std::move(command)), parser_(parser) {}
    bool IsSet(const QString& option) const { return parser_.isSet(option); }
    QString Value(const QString& option) const { return parser_.value(option); }
    // Only after a range check, which the parser made for declared ranges.
    double Number(const QString& option) const { return parser_.value(option).toDouble(); }
    QStringList Positional() const { return parser_.positionalArguments(); }
    // Prints "clipfolio-cli COMMAND: PROBLEM" to standard error; returns
    // kExitBadArguments.
    int Bad(const QString& problem) const;

private:
    QString command_;
    const QCommandLineParser& parser_;
};

struct CliCommandRegistration {
    CliCommandRegistration(const QString& name, CliCommand command)
    {
        CliCommands().emplace(name, std::move(command));
    }
};
