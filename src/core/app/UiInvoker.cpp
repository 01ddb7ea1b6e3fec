#include "core/app/UiInvoker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

// One call on its way to the UI thread. Shared with the posted event, which
// may outlive a caller that gave up waiting.
struct QtUiInvoker::PendingCall {
    enum class State { Posted, Running, Done, Dropped };
    explicit PendingCall(const std::function<void()>& fn) : Fn(fn) {}
    const std::function<void()>& Fn; // valid until State leaves Posted or Running
    State CallState = State::Posted;
};

namespace {
const QEvent::Type kCallEvent = QEvent::Type(QEvent::registerEventType());

struct CallEvent final : QEvent {
    explicit CallEvent(std::shared_ptr<void> call) : QEvent(kCallEvent), Posted(std::move(call)) {}
    std::shared_ptr<void> Posted;
};
} // namespace

class QtUiInvoker::CallTarget final : public QObject {
public:
    explicit CallTarget(QtUiInvoker& invoker) : invoker_(invoker) {}
    bool event(QEvent* event) override
    {
        // Taking the invoker's lock first makes the poster's writes (the
        // event included) visible here.
        std::shared_ptr<PendingCall> call;
        {
            std::lock_guard lock(invoker_.mutex_);
            if (event->type() == kCallEvent)
                call = std::static_pointer_cast<PendingCall>(static_cast<CallEvent*>(event)->Posted);
        }
        if (!call)
            return QObject::event(event);
        invoker_.RunPosted(call);
        return true;
    }

private:
    QtUiInvoker& invoker_;
};

QtUiInvoker::QtUiInvoker(QObject* uiContext) : context_(uiContext), target_(std::make_unique<CallTarget>(*this))
{
    target_->moveToThread(context_->thread());
}

QtUiInvoker::~QtUiInvoker()
{
    std::unique_lock lock(mutex_);
    closing_ = true;
    changed_.notify_all();
    // The callers leave at once unless the UI thread runs their call, which
    // it does not while it is in here.
    changed_.wait(lock, [this] { return waiting_ == 0; });
}

void QtUiInvoker::RunPosted(const std::shared_ptr<PendingCall>& call)
{
    {
        std::lock_guard lock(mutex_);
        if (call->CallState != PendingCall::State::Posted)
            return; // its caller gave up
        call->CallState = PendingCall::State::Running;
    }
    call->Fn();
    std::lock_guard lock(mutex_);
    call->CallState = PendingCall::State::Done;
    changed_.notify_all();
}

bool QtUiInvoker::Invoke(const std::function<void()>& fn, std::stop_token stop)
{
    if (QThread::currentThread() == context_->thread()) {
        if (stop.stop_requested())
            return false;
        fn();
        return true;
    }
    using State = PendingCall::State;
    auto call = std::make_shared<PendingCall>(fn);
    std::unique_lock lock(mutex_);
    if (closing_)
        return false;
    ++waiting_;
    // Posted under the lock: the target takes it before it reads the event.
    QCoreApplication::postEvent(target_.get(), new CallEvent(call));
    changed_.wait(lock, stop, [&] { return call->CallState == State::Done || closing_; });
    if (call->CallState == State::Posted)
        call->CallState = State::Dropped;
    else
        changed_.wait(lock, [&] { return call->CallState == State::Done; }); // it runs on our data
    --waiting_;
    changed_.notify_all();
    return call->CallState == State::Done;
}
