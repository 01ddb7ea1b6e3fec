#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// One finished run of a program: exit code (-1 when it crashed or did not
// end within two minutes) and what it printed.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with the test's environment, feeding `input` to its
// standard input, and waits for it to end.
ProgramRun RunProgram(const QString& program, const QStringList& args, const QByteArray& input = {});

// clipfolio-cli of this build, or CLIPFOLIO_CLI when set.
QString CliPath();
