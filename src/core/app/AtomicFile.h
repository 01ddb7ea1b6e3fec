#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// Replaces a file's contents as a whole: the bytes go to a temporary file in
// the same folder, which is renamed over the old file only when complete, so a
// crash or a full disk never leaves half a file. Creates the folder if needed.
bool WriteFileAtomically(const QString& path, const QByteArray& contents);

// Test seam: called after the temporary file is written and before the
// rename; returning false abandons the write as an interrupted one would.
void SetAtomicWriteInterceptorForTesting(std::function<bool(const QString& path)> interceptor);
