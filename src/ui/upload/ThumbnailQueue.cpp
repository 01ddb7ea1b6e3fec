/*
 * Runs thumbnail fetches on up to kWorkers threads that share one mutex-guarded queue. Fetch
 * queues a request and counts it in pending_. A worker takes it, fetches and decodes outside the
 * lock, then posts the result to the UI thread, where pending_ is lowered and the signals are
 * emitted. The destructor sets stopping_, empties the queue and disconnects the clients in
 * running_ under the lock, then wakes and joins the workers.
 */
#include "ui/upload/ThumbnailQueue.h"

#include "core/download/FetchUrl.h"
#include "core/download/HttpClient.h"

ThumbnailQueue::ThumbnailQueue(QSize fit, QObject* parent) : QObject(parent), fit_(fit) {}

ThumbnailQueue::~ThumbnailQueue()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker finishing a fetch sees it and returns instead of
        // posting.
        stopping_ = true;
        queue_.clear();
        for (HttpClient* client : running_)
            client->Disconnect();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void ThumbnailQueue::Fetch(int serial, int row, const QString& address)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({serial, row, address});
        // Counted until the posted completion runs on the UI thread, not until the fetch itself
        // ends.
        ++pending_;
    }
    // Workers start with the first requests and stay for the next ones.
    if (workers_.size() < size_t(kWorkers))
        workers_.emplace_back([this] { Work(); });
    else
        wake_.notify_one();
}

void ThumbnailQueue::DropQueued()
{
    std::lock_guard lock(mutex_);
    // Only queued requests are subtracted; running ones still end through their completion.
    pending_ -= int(queue_.size());
    queue_.clear();
}

int ThumbnailQueue::Pending() const
{
    std::lock_guard lock(mutex_);
    return pending_;
}

void ThumbnailQueue::Work()
{
    HttpClient client;
    client.SetReadTimeout(kReadTimeoutMs);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        // Worked: with four workers started, a fifth request only wakes one of them, which takes
        // it from the front.
        const Request request = queue_.front();
        queue_.pop_front();
        // Registered so the destructor can disconnect this client mid-fetch; it is erased under
        // the lock before the client leaves scope.
        running_.insert(&client);
        lock.unlock();

        MemorySink body;
        QImage picture;
        // A failed fetch or undecodable data leaves the picture null, and the completion then
        // emits only RequestEnded.
        if (FetchUrl(&client, request.Address, body, false) && picture.loadFromData(body.Data()))
            picture = picture.scaled(fit_, Qt::KeepAspectRatio, Qt::SmoothTransformation);

        lock.lock();
        running_.erase(&client);
        // Stopping began during the fetch: nothing is posted.
        if (stopping_)
            return;
        // Queued to this object: dropped if it is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, request, picture] {
                {
                    std::lock_guard done(mutex_);
                    --pending_;
                }
                if (!picture.isNull())
                    emit PictureArrived(request.Serial, request.Row, picture);
                emit RequestEnded();
            },
            Qt::QueuedConnection);
    }
}
