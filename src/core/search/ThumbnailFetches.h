#pragma once
#include "core/app/UiInvoker.h"
#include "core/download/HttpGetFileThread.h"

#include <QByteArray>
#include <QString>

#include <deque>

// Thumbnail pictures larger than this are not shown.
constexpr qsizetype kMaxThumbnailBytes = 4 << 20;
// Thumbnail fetches that run at once; the rest wait their turn.
constexpr int kThumbnailFetchesAtOnce = 4;

// A window's thumbnail fetches: one background fetch per request, at most
// `atOnce` running, the others queued in request order. Each completion
// runs on the UI thread with the body (empty when the fetch failed) and the
// request's row, column and serial. UI thread only; destroying the queue
// abandons the running fetches, so no completion comes afterwards.
class ThumbnailFetches {
public:
    explicit ThumbnailFetches(UiInvoker& invoker, int atOnce = kThumbnailFetchesAtOnce);
    ~ThumbnailFetches();
    ThumbnailFetches(const ThumbnailFetches&) = delete;
    ThumbnailFetches& operator=(const ThumbnailFetches&) = delete;

    void Fetch(const QString& address, int row, int column, int serial, GetFileCompletion completion);
    // Forgets the queued requests (the running ones still complete).
    void DropQueued();

    int Running() const { return running_; }
    int Queued() const { return int(queued_.size()); }

private:
    struct Request {
        QString Address;
        int Row, Column, Serial;
        GetFileCompletion Completion;
    };
    void StartQueued();

    UiInvoker& invoker_;
    const int atOnce_;
    std::deque<Request> queued_;
    int running_ = 0;
    GetFileGroup fetches_; // last: abandoned and joined first

};
