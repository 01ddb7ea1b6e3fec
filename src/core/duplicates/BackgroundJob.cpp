/*
 * Runs one job at a time on its own thread. busy_ is cleared only after finished returns.
 */
#include "core/duplicates/BackgroundJob.h"

bool BackgroundJob::Start(std::function<void()> work, std::function<void()> finished)
{
    if (busy_.exchange(true))
        return false;
    // The old thread must be joined before thread_ is assigned, since replacing a joinable
    // std::thread terminates the program.
    Join();
    thread_ = std::thread([this, work = std::move(work), finished = std::move(finished)] {
        work();
        if (finished)
            finished();
        busy_ = false;
    });
    return true;
}

void BackgroundJob::Join()
{
    if (thread_.joinable())
        thread_.join();
}
