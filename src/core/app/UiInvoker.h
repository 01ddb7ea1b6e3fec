#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

class QObject;

// "Run this on the user interface thread and wait": the one way background
// work reaches windows. Never call Invoke while holding a lock the UI thread
// may need.
class UiInvoker {
public:
    virtual ~UiInvoker() = default;
    // Runs the call and waits for it; false when it was not run because a
    // stop was requested on `stop` (or the invoker is going away) before the
    // UI thread took it. A call the UI thread took is always waited for.
    virtual bool Invoke(const std::function<void()>& fn, std::stop_token stop = {}) = 0;
};

// Runs the call on the calling thread; for tests and the command line, where
// there is no separate UI thread to hand over to.
class DirectUiInvoker final : public UiInvoker {
public:
    bool Invoke(const std::function<void()>& fn, std::stop_token stop = {}) override
    {
        if (stop.stop_requested())
            return false;
        fn();
        return true;
    }
};

// Runs the call on the thread of a QObject (the GUI thread) and waits for
// it; runs it directly when already on that thread. Create it on that
// thread. The hand-over itself is a standard mutex and condition variable,
// so thread checkers see the order of the two threads' work.
//
// Destroying it fails the calls still waiting for the UI thread, so a worker
// blocked on it wakes up instead of waiting forever. The threads that use it
// must still be joined before it goes: declare it before the thread owners
// (see ThreadGroup.h) of the window or command that holds it.
class QtUiInvoker final : public UiInvoker {
public:
    explicit QtUiInvoker(QObject* uiContext);
    ~QtUiInvoker() override;
    QtUiInvoker(const QtUiInvoker&) = delete;
    QtUiInvoker& operator=(const QtUiInvoker&) = delete;
    bool Invoke(const std::function<void()>& fn, std::stop_token stop = {}) override;

private:
    class CallTarget;
    struct PendingCall;
    void RunPosted(const std::shared_ptr<PendingCall>& call);

    QObject* context_;
    std::unique_ptr<CallTarget> target_; // receives the posted calls on the context's thread
    std::mutex mutex_;
    std::condition_variable_any changed_;
    bool closing_ = false; // the destructor runs: no call is taken any more
    int waiting_ = 0;      // callers inside Invoke
};
