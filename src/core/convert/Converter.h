#pragma once
#include "core/app/Cancellable.h"
#include "core/convert/ConvertProgress.h"
#include "core/convert/FfmpegHandles.h"
#include "core/convert/OutputOptions.h"
#include "core/convert/OutputPlan.h"

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The converter's notifications. They arrive on the job's worker thread,
// one at a time (under the converter's notification lock); each carries the
// job index, 0 for the first output.
struct ConverterHandlers {
    std::function<void(int job, const ConvertProgress& progress)> OnProgress;
    std::function<void(int job, bool finished, bool error, const QString& message)> OnJobEnd;
    std::function<void(int job, int level, const QString& text)> OnLog;
};

// Runs conversion jobs on the FFmpeg libraries: one input probed and added,
// one job per added output, each job on a worker thread of its own, one job
// at a time. Set up (inputs, outputs, Start) from one thread; Stop from any.
class Converter final : public Cancellable {
public:
    explicit Converter(ConverterHandlers handlers);
    // Stops what still runs and waits for it.
    ~Converter() override;
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Makes the libraries ready; the folder is not searched (see MediaInput.h).
    bool LoadLibraries(const QString& libraryFolder);
    // Forgets inputs, outputs and the last error; not while a job runs.
    void ClearInputs();
    // Opens the file for probing (automatic detection, or a named input
    // format). The first job reads on from the probe rather than opening the
    // file again; ClearInputs closes a probe no job took. Returns the input's
    // index, or -1 (LastError says why).
    int AddInput(const QString& path, const QString& formatName = {});
    // Checks the options against FFmpeg and the probed input; false when
    // FFmpeg would refuse them (LastError says why; a log message at the
    // error level is sent too).
    bool AddOutput(const TOutputOptions& options);
    // Messages of a level above this one are not sent.
    void SetLogLevel(int level) { logLevel_ = level; }
    QString LastError() const { return lastError_; }

    // Starts the jobs in order; false when there is none or Stop came first.
    bool Start();
    // No further job starts, and running ones end soon after as neither
    // finished nor failed. Never blocks; safe at any time from any thread.
    void Stop();
    void Cancel() override { Stop(); }
    // Waits until every started job has ended (not from a handler).
    void Wait();

private:
    struct Input {
        QString Path;
        QString Format;
        InputContextPtr Probe;
    };
    void RunJob(size_t index, InputContextPtr opened);
    void Log(int job, int level, const QString& text);

    ConverterHandlers handlers_;
    std::vector<Input> inputs_;
    std::vector<OutputPlan> outputs_;
    QString lastError_;
    std::atomic<int> logLevel_{LogInfo};
    std::atomic<bool> stop_{false};
    std::mutex notifyMutex_;
    std::mutex threadsMutex_;
    std::vector<std::thread> threads_;
};
