#pragma once
#include "cli/Command.h"
#include "core/tasks/TaskList.h"

#include <QString>

#include <memory>
#include <vector>

// Queues the tasks in order and runs them with the task runner, printing the
// log lines to standard output and each state change as "SOURCE: STATE" to
// standard error. Ctrl-C or SIGTERM stops the run. A task that did not
// finish leaves no download or converted file behind that was not there
// before the run (a partial body would look like a whole file). Returns the
// exit status: 0 when every task finished, 1 otherwise, 128 + the signal's
// number after a signal.
int RunTaskQueue(std::vector<std::unique_ptr<TvdwTaskItem>> tasks);

// The --password-stdin switch of the commands that sign in.
CliOption PasswordStdinOption();

// Reads the password from standard input: its first line, without the line
// end. False when standard input is closed before a line came.
bool ReadPasswordFromStdin(QString& password);
