#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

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

// Starts the program, waits until `ready` returns (it waits for the moment
// to interrupt, with its own deadline), sends SIGTERM and waits for the end.
// The exit code as in ProgramRun; -1 as well when `ready` returned false.
ProgramRun TerminateWhenReady(const QString& program, const QStringList& args, const std::function<bool()>& ready);

// clipfolio-cli of this build, or CLIPFOLIO_CLI when set.
QString CliPath();
