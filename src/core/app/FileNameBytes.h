#pragma once
#include <QByteArray>
#include <QString>

// File names on Linux are bytes, not necessarily UTF-8. These two keep every
// byte across the trip through QString: a byte that is not part of valid
// UTF-8 becomes the lone surrogate U+DC80 + (byte - 0x80), which no valid
// name decodes to, and turns back into that byte. Valid UTF-8 reads as
// QString::fromUtf8 reads it. Use them wherever a name from the command line
// or a folder listing is held as a QString and later opened again
// (QFile::decodeName replaces such bytes, and the name then means another file).
QString PathFromBytes(const QByteArray& bytes);
QByteArray PathBytes(const QString& path);

// The name for a terminal or a line-oriented listing: a kept byte shows as
// \xHH, a control character as \n, \t, \r or \xHH, and a backslash as \\, so
// that every name prints on one line and different names print differently.
QString EscapedPath(const QString& path);
