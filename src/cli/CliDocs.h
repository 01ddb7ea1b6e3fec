#pragma once
#include "cli/Command.h"

#include <QString>

// Texts made from the command declarations (Command.h), so --help, the
// manual page and the shell completion always list the same options.

extern const char* const kExitStatusHelp;

// A range bound as the texts show it.
QString CliNumber(double value);
// "--name VALUE" as --help shows it.
QString OptionLabel(const CliOption& option);
// The description with its choices, range and default.
QString OptionHelp(const CliOption& option);

// The manual page clipfolio-cli(1) in roff, for `clipfolio-cli --manpage`.
QString ManualPage(const QString& version);
// A bash completion script, for `clipfolio-cli --bash-completion`.
QString BashCompletion();
