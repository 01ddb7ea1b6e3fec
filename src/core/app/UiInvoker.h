#pragma once
#include <functional>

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

// Runs the call on the thread of a QObject (the GUI thread) with a blocking
// queued call; runs it directly when already on that thread.
class QtUiInvoker final : public UiInvoker {
public:
    explicit QtUiInvoker(QObject* uiContext) : context_(uiContext) {}
    void Invoke(const std::function<void()>& fn) override;

private:
    QObject* context_;
};
