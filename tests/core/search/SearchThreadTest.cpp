/*
 * Checks that a search whose Search throws still reports start, then finish, and logs one line
 * naming the cause. ThrowingSearch throws whatever type it is given. LogLines captures log output
 * through SetLogSink for the length of one check. ExpectFinishedAndLogged runs a search with a
 * DirectUiInvoker, so the handlers run on the worker thread and the recorder waits for them.
 */
#include "core/app/Log.h"
#include "core/search/SearchThread.h"

#include "SearchRecorder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <new>
#include <stdexcept>

namespace {
// A search whose page reading throws the given exception.
template <typename Error>
class ThrowingSearch final : public TSearchThread {
public:
    static SearchThreadPtr<ThrowingSearch> Start(SearchHandlers handlers, UiInvoker& invoker)
    {
        // The constructor is private, so Start is the only way to make one, and Launch receives
        // the new object.
        return Launch(new ThrowingSearch(std::move(handlers), invoker));
    }

private:
    ThrowingSearch(SearchHandlers handlers, UiInvoker& invoker) : TSearchThread(5, std::move(handlers), invoker) {}
    void Search() override { throw Error(); }
};

struct PageTooLarge : std::runtime_error {
    PageTooLarge() : std::runtime_error("page too large") {}
};

class LogLines {
public:
    LogLines()
    {
        // The sink is called from the worker thread, so lines_ is guarded by the mutex.
        SetLogSink([this](const QString& line) {
            std::lock_guard lock(mutex_);
            lines_ << line;
        });
    }
    // Clears the sink so later log lines never reach a destroyed object.
    ~LogLines() { SetLogSink({}); }
    QStringList Lines() const
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    QStringList lines_;
};

template <typename Error>
void ExpectFinishedAndLogged(const char* reason)
{
    SCOPED_TRACE(reason);
    LogLines log;
    DirectUiInvoker invoker;
    SearchRecorder recorder;
    const auto search = ThrowingSearch<Error>::Start(recorder.Handlers(), invoker);
    ASSERT_TRUE(recorder.WaitForFinish());
    EXPECT_EQ(recorder.Events(), QStringList({"start", "finish"}));
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains(reason)) << log.Lines()[0].toStdString();
}
} // namespace

TEST(SearchThread, ThrowingPageReadingStillFinishesAndLogsWhy)
{
    ExpectFinishedAndLogged<std::bad_alloc>("bad_alloc");
    ExpectFinishedAndLogged<PageTooLarge>("page too large");
    // An int is no std::exception and carries no message, so the log must name it "unknown error".
    ExpectFinishedAndLogged<int>("unknown error");
}
