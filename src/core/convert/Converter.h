#pragma once
#include "core/app/Cancellable.h"
#include "core/convert/ConvertProgress.h"
#include "core/convert/FfmpegHandles.h"
#include "core/convert/OutputOptions.h"
#include "core/convert/OutputPlan.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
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
    // A shared converter whose owners may let go of it anywhere, also from a
    // notification on the job's own thread: there it is stopped and freed
    // once the job's thread is done with it; elsewhere it is freed at once
    // (stopped and waited for).
    static std::shared_ptr<Converter> Share(ConverterHandlers handlers);
    // Stops what still runs and waits for it (on a job's own thread, the
    // other threads; that one is joined later, see Wait).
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
    // FFmpeg would refuse them (LastError says why, and so does a log
    // message at the error level when that level is on).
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
    // Whether the last job that failed was refused before converting
    // anything (see JobOutcome); for the end-of-job handler.
    bool LastJobRefused() const { return lastJobRefused_.load(); }
    // Waits until every started job has ended (not from a handler). A job's
    // own thread cannot join itself: on it, that thread is handed to the
    // joiner of released threads instead.
    void Wait();

private:
    struct Input {
        QString Path;
        QString Format;
        InputContextPtr Probe;
    };
    void RunJob(size_t index, InputContextPtr opened);
    void StartThread(std::function<void()> job);
    bool OnJobThread();
    // always: changes made to what was asked are told whatever the level.
    void Log(int job, int level, const QString& text, bool always = false);

    ConverterHandlers handlers_;
    std::vector<Input> inputs_;
    std::vector<OutputPlan> outputs_;
    QString lastError_;
    std::atomic<int> logLevel_{LogInfo};
    std::atomic<bool> stop_{false};
    std::atomic<bool> lastJobRefused_{false};
    std::mutex notifyMutex_;
    std::mutex threadsMutex_;
    std::vector<std::thread> threads_;
    // Set on a job's thread when the last owner let go there; that thread
    // frees the converter when its job returns.
    bool freeAtJobEnd_ = false;
};
