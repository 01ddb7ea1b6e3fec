#include "core/convert/Converter.h"

#include "core/convert/MediaInput.h"
#include "core/convert/TranscodeJob.h"

#include <QFile>

#include <malloc.h>
#include <sys/stat.h>

namespace {
// Threads whose converter was let go on that very thread, which cannot join
// itself. They are on their way out; the next converter, or the end of the
// program, joins them.
class ReleasedThreads {
public:
    ~ReleasedThreads() { JoinAll(); }
    void Add(std::thread thread)
    {
        std::lock_guard lock(mutex_);
        threads_.push_back(std::move(thread));
    }
    void JoinAll()
    {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (std::thread& thread : threads)
            thread.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

ReleasedThreads& Released()
{
    static ReleasedThreads threads;
    return threads;
}

bool IsSameFile(const QString& a, const QString& b)
{
    struct stat first {}, second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
           && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}
} // namespace

Converter::Converter(ConverterHandlers handlers) : handlers_(std::move(handlers))
{
    Released().JoinAll();
}

Converter::~Converter()
{
    Stop();
    Wait();
}

bool Converter::LoadLibraries(const QString&)
{
    if (LoadFfmpegLibraries())
        return true;
    lastError_ = "The FFmpeg libraries found are not the versions the program was built with";
    return false;
}

void Converter::ClearInputs()
{
    inputs_.clear();
    outputs_.clear();
    lastError_.clear();
}

int Converter::AddInput(const QString& path, const QString& formatName)
{
    QString error;
    InputContextPtr probe = OpenMediaInput(path, formatName, nullptr, &error);
    if (!probe) {
        lastError_ = error;
        return -1;
    }
    // Probing decoded a few pictures on this thread's heap, which the job's
    // thread does not reuse; hand that memory back now.
    malloc_trim(0);
    inputs_.push_back({path, formatName, std::move(probe)});
    return int(inputs_.size() - 1);
}

bool Converter::AddOutput(const TOutputOptions& options)
{
    if (inputs_.empty() || !inputs_.front().Probe) {
        lastError_ = "No input to convert";
        return false;
    }
    PlanResult result;
    // Writing over the file being read would destroy it half-way; a link
    // (symbolic or hard) names the same file under another path.
    if (IsSameFile(options.FileName, inputs_.front().Path))
        result.Error = "The output file is the input file: " + options.FileName;
    else
        result = PlanOutput(options, *inputs_.front().Probe);
    const int job = int(outputs_.size());
    for (const QString& note : result.Notes)
        Log(job, LogInfo, note, true);
    if (!result.Plan) {
        lastError_ = result.Error;
        Log(job, LogError, result.Error);
        return false;
    }
    outputs_.push_back(std::move(*result.Plan));
    return true;
}

bool Converter::Start()
{
    if (outputs_.empty() || inputs_.empty() || stop_.load())
        return false;
    // The thread takes the probe over; later jobs open the input afresh.
    auto probe = std::make_shared<InputContextPtr>(std::move(inputs_.front().Probe));
    StartThread([this, probe] { RunJob(0, std::move(*probe)); });
    return true;
}

void Converter::StartThread(std::function<void()> job)
{
    std::lock_guard lock(threadsMutex_);
    threads_.emplace_back([this, job = std::move(job)] {
        job();
        // Only this thread sets it, from a notification of the job above.
        if (freeAtJobEnd_)
            delete this;
    });
}

bool Converter::OnJobThread()
{
    std::lock_guard lock(threadsMutex_);
    for (const std::thread& thread : threads_)
        if (thread.get_id() == std::this_thread::get_id())
            return true;
    return false;
}

std::shared_ptr<Converter> Converter::Share(ConverterHandlers handlers)
{
    return std::shared_ptr<Converter>(new Converter(std::move(handlers)), [](Converter* converter) {
        if (converter->OnJobThread()) {
            converter->Stop();
            converter->freeAtJobEnd_ = true;
        } else {
            delete converter;
        }
    });
}

void Converter::RunJob(size_t index, InputContextPtr opened)
{
    const JobReports reports{
        [this, index](const ConvertProgress& progress) {
            std::lock_guard lock(notifyMutex_);
            if (handlers_.OnProgress)
                handlers_.OnProgress(int(index), progress);
        },
        [this, index](int level, const QString& text) { Log(int(index), level, text); },
        [this, index](const QString& text) { Log(int(index), LogInfo, text, true); }};
    const Input& input = inputs_.front();
    const JobOutcome outcome =
        RunTranscodeJob(std::move(opened), input.Path, input.Format, outputs_[index], stop_, reports);
    if (outcome.Error)
        Log(int(index), LogError, outcome.Message);
    lastJobRefused_ = outcome.Refused;
    {
        std::lock_guard lock(notifyMutex_);
        if (handlers_.OnJobEnd)
            handlers_.OnJobEnd(int(index), outcome.Finished, outcome.Error, outcome.Message);
    }
    // The next job gets a thread of its own, unless a stop came.
    if (index + 1 < outputs_.size() && !stop_.load())
        StartThread([this, index] { RunJob(index + 1, nullptr); });
}

void Converter::Stop()
{
    stop_ = true;
}

void Converter::Wait()
{
    for (size_t i = 0;; ++i) {
        std::thread thread;
        {
            std::lock_guard lock(threadsMutex_);
            if (i >= threads_.size())
                return;
            thread = std::move(threads_[i]);
        }
        if (thread.get_id() == std::this_thread::get_id())
            Released().Add(std::move(thread));
        else if (thread.joinable())
            thread.join();
    }
}

void Converter::Log(int job, int level, const QString& text, bool always)
{
    if ((level > logLevel_.load() && !always) || text.isEmpty())
        return;
    std::lock_guard lock(notifyMutex_);
    if (handlers_.OnLog)
        handlers_.OnLog(job, level, text);
}
