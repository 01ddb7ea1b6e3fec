#pragma once
#include "core/download/CookieStore.h"
#include "core/download/HttpClient.h"

#include <QObject>

#include <functional>
#include <memory>
#include <thread>

// Runs a window's exchanges with the video-sharing site (sign-in, page
// reads, delete, save, password) one at a time on a thread of their own, so
// that the window keeps painting while the site answers. Each exchange gets
// a new client on the window's cookie store; its completion then runs on the
// UI thread. Going away disconnects the running exchange and joins its
// thread; a completion that has not run by then never runs. UI thread only.
class SessionWork : public QObject {
    Q_OBJECT
public:
    // Longest wait for a page's next byte; posts set their own.
    static constexpr int kPageReadTimeoutMs = 60000;

    explicit SessionWork(QObject* parent = nullptr);
    ~SessionWork() override;

    bool Busy() const { return busy_; }
    // Starts the exchange; false, starting nothing, while one is running.
    // exchange runs on the worker thread and must not touch widgets; done
    // runs on the UI thread once the exchange has returned.
    bool Start(const std::shared_ptr<CookieStore>& cookies, std::function<void(HttpClient&)> exchange,
               std::function<void()> done);

signals:
    // After each completion.
    void Finished();

private:
    std::shared_ptr<HttpClient> client_;
    std::thread thread_;
    bool busy_ = false;
};
