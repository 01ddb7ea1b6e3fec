#pragma once
#include <atomic>
#include <functional>
#include <thread>

// One piece of background work at a time (a duplicate scan, a deletion) on a
// worker thread that its owner joins: by Join, by the next Start, and at the
// latest by the destructor. Whoever can make the work end early (a scan's
// stop flag) does so before the job is destroyed.
class BackgroundJob {
public:
    BackgroundJob() = default;
    ~BackgroundJob() { Join(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Runs work, then finished, on the worker thread (finished may post a
    // notice to the UI thread). False when the last job still runs.
    bool Start(std::function<void()> work, std::function<void()> finished);
    // Waits for the thread of the last job; what it produced is then the caller's.
    void Join();
    // From Start until finished has returned.
    bool Running() const { return busy_; }

private:
    std::atomic<bool> busy_ = false;
    std::thread thread_;
};
