#pragma once
#include "core/app/IniDocument.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Reading and changing an INI file on disk. Only regular files are opened
// (a pipe or device at the path must not block every caller).

// The file's bytes: empty when there is no file, nullopt when something
// exists at the path that cannot be read as a file.
std::optional<QByteArray> ReadIniBytes(const QString& path);
// The parsed file; empty when there is none or it cannot be read.
IniDocument LoadIniDocument(const QString& path);

// Read-modify-write of the file under an exclusive lock on PATH.lock, so
// that writers in other processes and threads take turns instead of losing
// each other's writes. edit returns whether there is anything to write. A
// file that exists but cannot be read is never replaced: its other sections
// would be lost. False when nothing was written for any such reason.
bool ModifyIniFile(const QString& path, const std::function<bool(IniDocument&)>& edit);
