#pragma once
#include <QString>

#include <functional>

// Destroys a file: overwrites its whole length with the bytes "01" repeated,
// extraPasses + 1 times, flushes it to disk, renames it to a random number in
// its folder and deletes it. Runs on the calling thread and blocks it.
//
// Never follows a symbolic link and never touches anything but a regular file
// with write permission and no other hard link (the overwrite would destroy
// the data under those other names). A file that cannot be overwritten is left in place
// (possibly partly overwritten), never deleted without the overwrite. The
// rename never replaces an existing file.

// Where ShredFile reports a failure ("<path>is error"): the window shows a
// message box, the command line prints it. Without a hook nothing is shown.
using ShredMessageHook = std::function<void(const QString& message)>;
void SetShredMessageHook(ShredMessageHook hook);

// Reports a failure through the hook, be it of the overwrite or of the final
// delete; always returns true.
bool ShredFile(const QString& path, int extraPasses);

// Returns true when the file is gone; shows nothing.
bool PulverizeFile(const QString& path, int extraPasses);
