/*
 * Starts external programs with QProcess and collects their exit code and output into a
 * ProgramRun. A run either ends on its own or gets SIGTERM once a caller's condition holds.
 * CliPath picks which command-line binary the tests run.
 */
#include "support/CliProcess.h"

#include <QCoreApplication>
#include <QProcess>

ProgramRun RunProgram(const QString& program, const QStringList& args, const QByteArray& input)
{
    QProcess process;
    process.start(program, args);
    process.write(input);
    process.closeWriteChannel();
    ProgramRun run;
    // After two minutes the run is returned as first built: exit code -1 and empty output.
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

ProgramRun TerminateWhenReady(const QString& program, const QStringList& args, const std::function<bool()>& ready)
{
    QProcess process;
    process.start(program, args);
    // ready() is asked only once the process has started. A failed start or a false answer sends
    // SIGKILL instead, and that run reports -1 with no output.
    const bool interrupt = process.waitForStarted() && ready();
    if (interrupt)
        process.terminate();
    else
        process.kill();
    ProgramRun run;
    if (!process.waitForFinished(120000) || !interrupt)
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString CliPath()
{
    const QString configured = qEnvironmentVariable("CLIPFOLIO_CLI");
    return configured.isEmpty() ? QCoreApplication::applicationDirPath() + "/../src/cli/clipfolio-cli" : configured;
}
