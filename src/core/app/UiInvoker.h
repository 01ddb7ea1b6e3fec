#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

// "Run this on the user interface thread and wait": the one way background
// work reaches windows. Never call Invoke while holding a lock the UI thread
// may need.
class UiInvoker {
public:
    virtual ~UiInvoker() = default;
    virtual void Invoke(const std::function<void()>& fn) = 0;
};

// Runs the call on the calling thread; for tests and the command line, where
// there is no separate UI thread to hand over to.
class DirectUiInvoker final : public UiInvoker {
public:
    void Invoke(const std::function<void()>& fn) override { fn(); }
};

// Runs the call on the thread of a QObject (the GUI thread) and waits for
// it; runs it directly when already on that thread. Create it on that
// thread. The hand-over itself is a standard mutex and condition variable,
// so thread checkers see the order of the two threads' work.
class QtUiInvoker final : public UiInvoker {
public:
    explicit QtUiInvoker(QObject* uiContext);
    ~QtUiInvoker() override;
    QtUiInvoker(const QtUiInvoker&) = delete;
    QtUiInvoker& operator=(const QtUiInvoker&) = delete;
    void Invoke(const std::function<void()>& fn) override;

private:
    class CallTarget;
    struct PendingCall {
        const std::function<void()>* Fn;
        bool Done = false;
    };
    void RunPosted(PendingCall& call);

    QObject* context_;
    std::unique_ptr<CallTarget> target_; // receives the posted calls on the context's thread
    std::mutex mutex_;
    std::condition_variable finished_;
};
