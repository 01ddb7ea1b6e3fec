/*
 * Builds the command line tool's help texts from the CliCommands() table: option labels and help
 * lines, a roff manual page and a bash completion script. ManualPage and BashCompletion walk each
 * command and its options in table order. All free text in the manual passes through Roff, while
 * the fixed roff requests around it are escaped by hand.
 */
#include "cli/CliDocs.h"

#include <QStringList>

// Also opens the manual's EXIT STATUS section.
const char* const kExitStatusHelp = "Exit status: 0 done, 1 failed, 2 bad arguments.\n";

namespace {
// Text made safe for roff: backslashes and hyphens escaped, no line taken
// for a request, blank lines as paragraph breaks.
QString Roff(const QString& text)
{
    QStringList lines;
    for (QString line : text.split('\n')) {
        // Backslashes are escaped before hyphens; the other order would turn the \- just added
        // into \e-. For example, "-x" becomes "\-x", and ".foo" becomes "\&.foo", so roff does not
        // take it as a request.
        line.replace('\\', "\\e").replace('-', "\\-");
        if (line.trimmed().isEmpty())
            line = ".PP";
        else if (line.startsWith('.') || line.startsWith('\''))
            line.prepend("\\&");
        lines << line;
    }
    // The trailing newline lets the next request start on its own line.
    return lines.join('\n') + "\n";
}

QString BashWords(const QStringList& words)
{
    // No quoting inside, so the words must not hold quotes or spaces of their own.
    return "\"" + words.join(' ') + "\"";
}
} // namespace

QString CliNumber(double value)
{
    // Fifteen significant digits with 'g' drop trailing zeros: 0.5 gives "0.5", 1e20 gives
    // "1e+20".
    return QString::number(value, 'g', 15);
}

QString OptionLabel(const CliOption& option)
{
    // For example, Name "rate" with ValueName "N" gives "--rate N"; without a value name, just
    // "--rate".
    return "--" + option.Name + (option.ValueName.isEmpty() ? QString() : " " + option.ValueName);
}

QString OptionHelp(const CliOption& option)
{
    // Appended in a fixed order: description, choices, range, default. A range of 1 to 10 with
    // default 5 adds " From 1 to 10. Default: 5.".
    QString text = option.Description;
    if (!option.Choices.isEmpty())
        text += " One of: " + option.Choices.join(", ") + ".";
    if (option.Range)
        text += " From " + CliNumber(option.Range->Min) + " to " + CliNumber(option.Range->Max) + ".";
    if (!option.DefaultValue.isEmpty())
        text += " Default: " + option.DefaultValue + ".";
    return text;
}

QString ManualPage(const QString& version)
{
    QString page = ".TH CLIPFOLIO\\-CLI 1 \"\" \"Kestrix Clipfolio " + version + "\" \"User Commands\"\n"
                   ".SH NAME\nclipfolio\\-cli \\- scripting front end of Kestrix Clipfolio\n"
                   ".SH SYNOPSIS\n.B clipfolio\\-cli\n.I COMMAND\n.RI [ OPTIONS ]\n.RI [ ARGS ...]\n.br\n"
                   ".B clipfolio\\-cli\n.I COMMAND\n.B \\-\\-help\n"
                   ".SH DESCRIPTION\n"
                 + Roff("Downloads, converts, uploads, searches, finds duplicate files and shreds files with the "
                        "same core as the Kestrix Clipfolio desktop application. Each command takes the options "
                        "listed under it; clipfolio-cli COMMAND --help prints them too.")
                 + ".SH COMMANDS\n";
    for (const auto& [name, command] : CliCommands()) {
        // trimmed() drops the newline that Roff adds, so the closing quote stays on the .SS line.
        page += ".SS \"" + Roff(name + " " + command.Arguments).trimmed() + "\"\n" + Roff(command.Summary);
        for (const CliOption& option : command.Options)
            page += ".TP\n"
                  + (option.ValueName.isEmpty() ? ".B " + Roff("--" + option.Name)
                                                : ".BI \"" + Roff("--" + option.Name).trimmed() + " \" "
                                                      + Roff(option.ValueName))
                  + Roff(OptionHelp(option));
        if (!command.Notes.isEmpty())
            page += ".PP\n" + Roff(command.Notes);
    }
    page += ".SH \"EXIT STATUS\"\n"
          + Roff(QString(kExitStatusHelp) + "After signal N (SIGINT, SIGTERM) the status is 128 + N, once the "
                                            "partial files are removed.")
          + ".SH ENVIRONMENT\n"
            ".TP\n.B CLIPFOLIO_HOME\n"
          + Roff("The data folder (temporary downloads, the INI file). Without it, "
                 "$XDG_DATA_HOME/kestrix-clipfolio is used.")
          + ".TP\n.B CLIPFOLIO_REGISTRY\n"
          + Roff("The settings file, instead of $XDG_CONFIG_HOME/kestrix-clipfolio/registry.ini.")
          + ".TP\n.B CLIPFOLIO_CONNECT_TO\n"
          + Roff("Comma-separated HOST:PORT:ADDRESS:PORT entries that send requests for a host elsewhere.");
    return page;
}

QString BashCompletion()
{
    // The script completes the command name at the first word. After an option with choices, it
    // offers those choices. After any other value-taking option, it returns with no reply.
    // Otherwise it offers options when the word starts with a dash, and file names when it does
    // not.
    QStringList names;
    QString optionCases;
    QString valueCases;
    for (const auto& [name, command] : CliCommands()) {
        names << name;
        QStringList options{"--help"};
        QStringList takesValue;
        for (const CliOption& option : command.Options) {
            options << "--" + option.Name;
            // Flags go only into options; an option with choices gets its own case line instead of
            // a place in takesValue.
            if (option.ValueName.isEmpty())
                continue;
            if (option.Choices.isEmpty())
                takesValue << "--" + option.Name;
            else
                valueCases += "        \"" + name + " --" + option.Name + "\") COMPREPLY=($(compgen -W "
                            + BashWords(option.Choices) + " -- \"$cur\")); return ;;\n";
        }
        optionCases += "        " + name + ") options=" + BashWords(options) + "; values=" + BashWords(takesValue)
                     + " ;;\n";
    }
    return "# bash completion for clipfolio-cli (made by clipfolio-cli --bash-completion)\n"
           "_clipfolio_cli()\n{\n"
           "    local cur prev words cword\n"
           "    _init_completion || return\n"
           "    if [[ $cword -eq 1 ]]; then\n"
           "        COMPREPLY=($(compgen -W "
         + BashWords(names + QStringList{"--help"})
         + " -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    case \"${words[1]} $prev\" in\n"
         + valueCases
         + "    esac\n"
           "    local options=\"\" values=\"\"\n"
           "    case \"${words[1]}\" in\n"
         + optionCases
         + "    esac\n"
           "    [[ \" $values \" == *\" $prev \"* ]] && return\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "    else\n"
           "        _filedir\n"
           "    fi\n"
           "} &&\n"
           "    complete -F _clipfolio_cli clipfolio-cli\n";
}
