#include "core/app/UiInvoker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

namespace {
const QEvent::Type kCallEvent = QEvent::Type(QEvent::registerEventType());

struct CallEvent final : QEvent {
    explicit CallEvent(void* call) : QEvent(kCallEvent), Call(call) {}
    void* Call;
};
} // namespace

class QtUiInvoker::CallTarget final : public QObject {
public:
    explicit CallTarget(QtUiInvoker& invoker) : invoker_(invoker) {}
    bool event(QEvent* event) override
    {
        // Taking the invoker's lock first makes the poster's writes (the
        // event included) visible here.
        PendingCall* call = nullptr;
        {
            std::lock_guard lock(invoker_.mutex_);
            if (event->type() == kCallEvent)
                call = static_cast<PendingCall*>(static_cast<CallEvent*>(event)->Call);
        }
        if (!call)
            return QObject::event(event);
        invoker_.RunPosted(*call);
        return true;
    }

private:
    QtUiInvoker& invoker_;
};

QtUiInvoker::QtUiInvoker(QObject* uiContext) : context_(uiContext), target_(std::make_unique<CallTarget>(*this))
{
    target_->moveToThread(context_->thread());
}

QtUiInvoker::~QtUiInvoker() = default;

void QtUiInvoker::RunPosted(PendingCall& call)
{
    (*call.Fn)();
    {
        std::lock_guard lock(mutex_);
        call.Done = true;
    }
    finished_.notify_all();
}

void QtUiInvoker::Invoke(const std::function<void()>& fn)
{
    if (QThread::currentThread() == context_->thread()) {
        fn();
        return;
    }
    PendingCall call{&fn};
    auto* event = new CallEvent(&call);
    std::unique_lock lock(mutex_);
    // Posted under the lock: the target takes it before it reads the event.
    QCoreApplication::postEvent(target_.get(), event);
    finished_.wait(lock, [&call] { return call.Done; });
}
