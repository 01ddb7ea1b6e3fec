#pragma once
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class HttpClient;

// The thumbnail fetches of one grid, a few at a time: requests wait in a
// queue that a small set of worker threads works through, each with its own
// client (so a slow picture holds up only its worker). Every picture is
// decoded on the worker and handed to the UI thread with the request's
// numbers, already scaled to fit the cell it goes into; a picture that
// cannot be fetched or decoded is not handed over.
// Going away drops the queue, disconnects the running fetches and joins the
// workers; nothing is handed over after that. UI thread only.
class ThumbnailQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int kWorkers = 4;
    static constexpr int kReadTimeoutMs = 30000;

    // Pictures are scaled to fit, keeping their shape.
    explicit ThumbnailQueue(QSize fit, QObject* parent = nullptr);
    ~ThumbnailQueue() override;

    void Fetch(int serial, int row, const QString& address);
    // Forgets the requests not yet started.
    void DropQueued();
    // Requests queued or running.
    int Pending() const;

signals:
    void PictureArrived(int serial, int row, const QImage& picture);
    // A request ended (with or without a picture).
    void RequestEnded();

private:
    struct Request {
        int Serial;
        int Row;
        QString Address;
    };
    void Work();

    const QSize fit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    std::set<HttpClient*> running_;
    int pending_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
