#pragma once
#include "core/tasks/TaskList.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// The task queue kept across restarts: every task with its fields, state
// and conversion options, as JSON in the data folder. Passwords are never
// written: a task that signs in keeps its account name, and its password is
// looked up among the saved accounts when the queue is read back.

// The queue file's place in the data folder.
QString TaskQueuePath();

// The queue as the file holds it (list lock taken inside).
QByteArray TaskQueueBytes(const TaskList& list);
// Writes the queue atomically; false when it could not be written.
bool SaveTaskQueue(const TaskList& list, const QString& path = TaskQueuePath());

struct LoadedTaskQueue {
    std::vector<std::unique_ptr<TvdwTaskItem>> tasks;
    // Empty when the file was read or there was none; otherwise why it was
    // not used and where it was kept aside.
    QString problem;
};
// The tasks of bytes written by TaskQueueBytes; tasks that were running come
// back as "Break". Empty tasks and a reason when the bytes are damaged or
// written by a newer version.
LoadedTaskQueue TaskQueueFromBytes(const QByteArray& bytes);
// Reads the queue file. A damaged or newer file is renamed aside (never
// emptied or overwritten) and the problem names the kept copy.
LoadedTaskQueue LoadTaskQueue(const QString& path = TaskQueuePath());
