/*
 * Runs one engine's scans on a std::thread, one scan at a time.
 */
#include "core/duplicates/ScanThread.h"

DuplicateScanThread::~DuplicateScanThread()
{
    engine_.RequestStop();
    Join();
}

bool DuplicateScanThread::Start(std::vector<FolderTreeNode> tree, std::function<void()> finished)
{
    if (busy_.exchange(true))
        return false;
    // The old thread must be joined before thread_ is assigned again, because assigning to a
    // joinable std::thread terminates the program.
    Join();
    thread_ = std::thread([this, tree = std::move(tree), finished = std::move(finished)] {
        engine_.RunScan(tree);
        if (finished)
            finished();
        busy_ = false;
    });
    return true;
}

void DuplicateScanThread::Join()
{
    if (thread_.joinable())
        thread_.join();
}
