#pragma once
#include <QByteArray>
#include <QString>

// Whole-file helpers for test fixtures. WriteTestFile replaces the file
// (creating its folder) and returns false when it cannot; ReadTestFile
// returns empty for a missing file.
bool WriteTestFile(const QString& path, const QByteArray& content);
QByteArray ReadTestFile(const QString& path);
