#pragma once
#include <functional>
#include <thread>

// While it lives, SIGINT and SIGTERM no longer end the process: the handler
// only records the signal and writes a byte to a pipe, and a thread of this
// object's own calls onInterrupt (once), which cuts the running work short so
// that the command can clean up and leave through its normal path. The
// destructor restores the default handlers and joins the thread.
class InterruptWatch {
public:
    explicit InterruptWatch(std::function<void()> onInterrupt);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // The signal that came, 0 when none did.
    int Signal() const;
    // The exit status after that signal: 128 + its number, as shells report it.
    int ExitStatus() const { return 128 + Signal(); }

private:
    std::function<void()> onInterrupt_;
    std::jthread watcher_;
};
