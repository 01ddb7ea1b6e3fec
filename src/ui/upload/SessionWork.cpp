#include "ui/upload/SessionWork.h"

SessionWork::SessionWork(QObject* parent) : QObject(parent) {}

SessionWork::~SessionWork()
{
    if (client_)
        client_->Disconnect();
    if (thread_.joinable())
        thread_.join();
}

bool SessionWork::Start(const std::shared_ptr<CookieStore>& cookies, std::function<void(HttpClient&)> exchange,
                        std::function<void()> done)
{
    if (busy_)
        return false;
    // Not busy: the last thread has posted its completion, its last act.
    if (thread_.joinable())
        thread_.join();
    busy_ = true;
    client_ = std::make_shared<HttpClient>(cookies);
    client_->SetReadTimeout(kPageReadTimeoutMs);
    thread_ = std::thread([this, client = client_, exchange = std::move(exchange), done = std::move(done)] {
        exchange(*client);
        // Queued to this object: dropped if it is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, done] {
                busy_ = false;
                done();
                emit Finished();
            },
            Qt::QueuedConnection);
    });
    return true;
}
