#include "cli/InterruptWatch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
// One watch at a time; the handler reaches it only through these.
volatile sig_atomic_t receivedSignal = 0;
int wakeFds[2] = {-1, -1};
constexpr char kStopByte = 0; // written by the destructor; any other byte is a signal

void OnSignal(int signal)
{
    const int savedErrno = errno;
    receivedSignal = signal;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(wakeFds[1], &byte, 1);
    errno = savedErrno;
}

void SetHandlers(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

// The byte that woke the watcher; kStopByte when reading fails.
char WaitForByte()
{
    char byte = kStopByte;
    for (;;) {
        const ssize_t got = ::read(wakeFds[0], &byte, 1);
        if (got == 1)
            return byte;
        if (got < 0 && errno == EINTR)
            continue;
        return kStopByte;
    }
}
} // namespace

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt) : onInterrupt_(std::move(onInterrupt))
{
    receivedSignal = 0;
    if (::pipe2(wakeFds, O_CLOEXEC) != 0)
        return; // no watch: the signals keep their default effect
    watcher_ = std::jthread([this] {
        if (WaitForByte() != kStopByte)
            onInterrupt_();
    });
    SetHandlers(OnSignal);
}

InterruptWatch::~InterruptWatch()
{
    if (!watcher_.joinable())
        return;
    SetHandlers(SIG_DFL);
    const char stop = kStopByte;
    [[maybe_unused]] const ssize_t written = ::write(wakeFds[1], &stop, 1);
    watcher_.join();
    ::close(wakeFds[0]);
    ::close(wakeFds[1]);
    wakeFds[0] = wakeFds[1] = -1;
}

int InterruptWatch::Signal() const
{
    return receivedSignal;
}
