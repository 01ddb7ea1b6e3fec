#pragma once
#include "core/tasks/TaskList.h"

#include <QString>

#include <memory>
#include <vector>

// Queues the tasks in order and runs them with the task runner, printing the
// log lines to standard output and each state change as "SOURCE: STATE" to
// standard error. Returns the exit status: 0 when every task finished, 1
// otherwise.
int RunTaskQueue(std::vector<std::unique_ptr<TvdwTaskItem>> tasks);

// Reads the password from standard input: its first line, without the line
// end. False when standard input is closed before a line came.
bool ReadPasswordFromStdin(QString& password);
