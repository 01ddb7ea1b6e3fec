#pragma once
#include <QByteArray>

// A body of the given size whose bytes differ along its length, so that a
// lost, repeated or shifted piece shows up in a comparison.
inline QByteArray PatternBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}
