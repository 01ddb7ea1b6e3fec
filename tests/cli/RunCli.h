/*
 * Runs clipfolio-cli from CLIPFOLIO_CLI_PATH with the environment the test inherits, then returns
 * its exit code and its UTF-8 output streams. A timeout or an abnormal exit kills the process, and
 * the result then has ExitCode -1 with both outputs empty.
 */
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs clipfolio-cli with the test's environment and waits for it.
struct CliResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

inline CliResult RunCli(const QStringList& args, int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.start(CLIPFOLIO_CLI_PATH, args);
    CliResult result;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.ExitCode = process.exitCode();
    result.Out = QString::fromUtf8(process.readAllStandardOutput());
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
