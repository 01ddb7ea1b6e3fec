#pragma once
#include "core/duplicates/ScanEngine.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// Runs the scans of one engine on a worker thread, one at a time, so the
// window that owns both stays responsive. The thread is joined by Join, by
// the next Start and at the latest by the destructor, which requests a stop
// first.
class DuplicateScanThread {
public:
    explicit DuplicateScanThread(DuplicateScanEngine& engine) : engine_(engine) {}
    ~DuplicateScanThread();
    DuplicateScanThread(const DuplicateScanThread&) = delete;
    DuplicateScanThread& operator=(const DuplicateScanThread&) = delete;

    // Starts engine.RunScan(tree) on the worker thread; `finished` is called
    // on that thread after RunScan returns (e.g. to post a notice to the UI
    // thread). False when a scan still runs.
    bool Start(std::vector<FolderTreeNode> tree, std::function<void()> finished);
    // Waits for the thread of the last scan; the engine's groups are then the
    // caller's.
    void Join();
    // From Start until `finished` has returned.
    bool Running() const { return busy_; }

private:
    DuplicateScanEngine& engine_;
    std::atomic<bool> busy_ = false;
    std::thread thread_;
};
