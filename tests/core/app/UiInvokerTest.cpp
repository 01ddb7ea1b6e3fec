/*
 * Checks that a call posted through QtUiInvoker from a worker thread returns false without running
 * when the caller's stop token is signalled or the invoker is destroyed while the call still
 * waits. An application-wide event filter swallows every event at or above QEvent::User, and the
 * test acts only after one has been swallowed, so the worker is blocked inside Invoke by then.
 */
#include "core/app/UiInvoker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {
// Keeps every posted call from reaching the invoker, so that its caller is
// surely waiting.
class SwallowCalls final : public QObject {
public:
    SwallowCalls() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt's own events pass through, so the event loop that qWaitFor spins keeps working.
        if (event->type() < QEvent::User)
            return false;
        swallowed = true;
        return true;
    }
    std::atomic<bool> swallowed{false};
};
} // namespace

TEST(QtUiInvoker, WaitingCallsFailOnAStopOrWhenTheInvokerGoes)
{
    // The same wait is ended once by a stop request and once by destroying the invoker.
    for (const bool destroy : {false, true}) {
        QObject ui;
        auto invoker = std::make_unique<QtUiInvoker>(&ui);
        SwallowCalls swallow;
        std::stop_source stop;
        std::atomic<bool> ran{false};
        std::promise<bool> result;
        // The result goes through a promise so the main thread can wait for it with a timeout
        // instead of hanging on a stuck worker.
        std::jthread worker([&] { result.set_value(invoker->Invoke([&] { ran = true; }, stop.get_token())); });
        // qWaitFor spins the event loop for up to 5000 ms, which is what lets the filter see the
        // posted call.
        ASSERT_TRUE(QTest::qWaitFor([&] { return swallow.swallowed.load(); }, 5000));
        if (destroy)
            invoker.reset();
        else
            stop.request_stop();
        auto done = result.get_future();
        ASSERT_EQ(done.wait_for(10s), std::future_status::ready) << destroy;
        EXPECT_FALSE(done.get());
        EXPECT_FALSE(ran);
    }
}
