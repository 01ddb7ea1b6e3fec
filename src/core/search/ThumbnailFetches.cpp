#include "core/search/ThumbnailFetches.h"

#include <algorithm>

ThumbnailFetches::ThumbnailFetches(UiInvoker& invoker, int atOnce) : invoker_(invoker), atOnce_(std::max(1, atOnce))
{
}

ThumbnailFetches::~ThumbnailFetches() = default;

void ThumbnailFetches::Fetch(const QString& address, int row, int column, int serial, GetFileCompletion completion)
{
    queued_.push_back({address, row, column, serial, std::move(completion)});
    StartQueued();
}

void ThumbnailFetches::DropQueued()
{
    queued_.clear();
}

void ThumbnailFetches::StartQueued()
{
    while (Running() < atOnce_ && !queued_.empty()) {
        Request request = std::move(queued_.front());
        queued_.pop_front();
        // Runs on the UI thread, where the queue lives; the queue is still
        // there, since destroying it abandons the fetch first. The finished
        // fetch is dropped by the group later, not from its own completion.
        auto done = [this, completion = std::move(request.Completion)](const QByteArray& buffer, int row, int column,
                                                                      int serial) {
            --running_;
            if (completion)
                completion(buffer, row, column, serial);
            StartQueued();
        };
        ++running_;
        fetches_.Add(StartGetFile(nullptr, request.Address, request.Row, request.Column, request.Serial,
                                  std::move(done), invoker_));
    }
}
