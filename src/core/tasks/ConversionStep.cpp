#include "core/tasks/ConversionStep.h"

#include "core/app/Log.h"
#include "core/convert/OutputFormats.h"
#include "core/tasks/TaskSteps.h"

#include <QDateTime>

namespace {
// Libraries, input, output: everything before the job starts. False when
// any of it fails; the probe's hold on the input is released either way.
bool PrepareConversion(Converter& converter, const TvdwTaskItem& task, const QString& libraryFolder)
{
    converter.ClearInputs();
    if (!converter.LoadLibraries(libraryFolder))
        return false;
    const QString input = (task.Kind & tkDownload) ? task.DownloadFile : task.Source;
    if (converter.AddInput(input) < 0)
        return false;
    converter.SetLogLevel(LogQuiet);
    TOutputOptions options = task.OutputOptions;
    if (const QString format = FileFormatForExt(options.FileExt); !format.isEmpty())
        options.FileFormat = format;
    return converter.AddOutput(options);
}
} // namespace

QString ConversionStep(TaskStepHost& host, TvdwTaskItem& task, const QString& libraryFolder)
{
    ManualResetEvent& wake = host.WakeEvent();
    Converter* self = nullptr;
    // Written by the job's thread before it wakes this one.
    QString jobError;
    bool refused = false;
    // The handlers run on the job's worker thread while this thread waits.
    ConverterHandlers handlers{
        [&](int, const ConvertProgress& progress) {
            if (IsBroken(task))
                self->Stop();
            if (progress.TotalDurationMs > 0) {
                task.Progress = progress.OutputDurationMs * 100 / progress.TotalDurationMs;
                host.RefreshTaskRow();
            }
            if (IsBroken(task)) {
                self->Stop();
                wake.Set();
            }
        },
        [&](int job, bool finished, bool error, const QString& message) {
            if (job != 0)
                return;
            if (error) {
                jobError = message;
                // An output the encoder, muxer or folder refused is a refused
                // output, as when the options are refused before the job.
                refused = self->LastJobRefused();
                host.SetTaskState(refused ? tsConvertFailed : tsFailed);
                host.RefreshTaskRow();
            }
            if (finished) {
                host.SetTaskState(tsConverted);
                host.RefreshTaskRow();
            }
            wake.Set();
        },
        [&](int job, int level, const QString& text) {
            host.RunnerLog(QString("  #%1.%2: %3").arg(job).arg(level).arg(text));
        }};
    auto converter = Converter::Share(std::move(handlers));
    self = converter.get();
    StoreTaskReference(task.Converter, converter);

    if (!PrepareConversion(*converter, task, libraryFolder)) {
        const QString reason = converter->LastError();
        host.RunnerLog("Converted video failed :" + task.ConvertFile);
        host.RunnerLog(reason);
        host.SetTaskState(tsConvertFailed);
        host.RefreshAllRows();
        StoreTaskReference(task.Converter, nullptr);
        return reason;
    }
    host.SetTaskState(tsConverting);
    host.RefreshAllRows();
    task.ProgressMax = 100;
    task.ConvertBegin = QDateTime::currentDateTime();
    host.RunnerLog("Vedio convert begin:" + LogLineTime(task.ConvertBegin));
    wake.Reset();
    // Start refuses only when a stop came first; then no job will wake us.
    if (converter->Start())
        wake.Wait();
    // The job's thread may still be in a handler that refers to this frame
    // (and writes what is read below); after it, nothing else does.
    converter->Wait();
    task.ConvertEnd = QDateTime::currentDateTime();
    host.RunnerLog("Vedio convert end:" + LogLineTime(task.ConvertEnd));
    host.RunnerLog((refused ? "Converted video failed :" : "Converted video save to:") + task.ConvertFile);
    if (!jobError.isEmpty())
        host.RunnerLog(jobError);
    converter->ClearInputs();
    StoreTaskReference(task.Converter, nullptr);
    return jobError;
}

std::shared_ptr<Converter> StartConversionOnly(TvdwTaskItem& task, ConverterHandlers handlers,
                                               const QString& libraryFolder)
{
    auto converter = Converter::Share(std::move(handlers));
    StoreTaskReference(task.Converter, converter);
    if (!PrepareConversion(*converter, task, libraryFolder)) {
        StoreTaskReference(task.Converter, nullptr);
        return nullptr;
    }
    task.ProgressMax = 100;
    task.ConvertBegin = QDateTime::currentDateTime();
    if (!converter->Start()) {
        StoreTaskReference(task.Converter, nullptr);
        return nullptr;
    }
    return converter;
}
