// A PulseAudio source's ports as input lines.
#include "core/media/CaptureInputLines.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>

#include <chrono>

namespace {
// The server is local, but a hung one must not hang the window.
constexpr std::chrono::seconds kServerTimeLimit{3};

// One short-lived connection to the server, driven on the calling thread.
class PulseConnection {
public:
    // Either pointer stays null when allocation fails; the destructor and Connect check for that.
    PulseConnection() : loop_(pa_mainloop_new())
    {
        if (loop_)
            context_ = pa_context_new(pa_mainloop_get_api(loop_), "Kestrix Clipfolio");
    }
    ~PulseConnection()
    {
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        if (loop_)
            pa_mainloop_free(loop_);
    }
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    bool Connect(QString* error)
    {
        if (!context_)
            return Failed(error, "Out of memory");
        // NOAUTOSPAWN starts no server when none runs; connecting is asynchronous, so the loop
        // below waits for the state to settle.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return Failed(error, ServerError());
        const bool ready = Run([this] {
            const pa_context_state_t state = pa_context_get_state(context_);
            // Stops on READY or on any failed or terminated state; the state is checked again
            // afterwards to tell which.
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        if (!ready)
            return Failed(error, "no answer");
        return pa_context_get_state(context_) == PA_CONTEXT_READY ? true : Failed(error, ServerError());
    }

    // Runs the loop until the operation is done; takes the operation.
    bool Finish(pa_operation* operation, QString* error)
    {
        if (!operation)
            return Failed(error, ServerError());
        // Done means finished or cancelled, not succeeded; callers learn the outcome from their
        // callbacks.
        const bool done = Run([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
        pa_operation_unref(operation);
        return done ? true : Failed(error, "no answer");
    }

    pa_context* Context() const { return context_; }
    QString ServerError() const { return QString::fromUtf8(pa_strerror(pa_context_errno(context_))); }

private:
    static bool Failed(QString* error, const QString& reason)
    {
        *error = "PulseAudio: " + reason;
        return false;
    }

    // Dispatches the server's answers until done() or the time limit.
    template <typename Done> bool Run(Done done)
    {
        // One deadline covers the whole wait, three seconds from the first call, not three seconds
        // per round of the loop.
        const auto deadline = std::chrono::steady_clock::now() + kServerTimeLimit;
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            // prepare takes the remaining time in microseconds as the poll timeout, so a silent
            // server ends the wait at the deadline; any error from the loop also ends it as a
            // failure.
            if (left.count() <= 0 || pa_mainloop_prepare(loop_, int(left.count())) < 0 || pa_mainloop_poll(loop_) < 0 ||
                pa_mainloop_dispatch(loop_) < 0)
                return false;
        }
        return true;
    }

    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

void CollectPorts(pa_context*, const pa_source_info* info, int eol, void* lines)
{
    // The list callback runs once per source and once more with eol set and no info to end the
    // list.
    if (eol || !info)
        return;
    auto* list = static_cast<QList<CaptureInputLine>*>(lines);
    for (uint32_t i = 0; i < info->n_ports; ++i) {
        const pa_source_port_info* port = info->ports[i];
        // The description becomes the shown name, the port name is what selecting needs, and
        // Enabled marks the active port.
        list->append({QString::fromUtf8(port->description), QString::fromUtf8(port->name),
                      port == info->active_port});
    }
}

void TakeSuccess(pa_context*, int success, void* result) { *static_cast<bool*>(result) = success != 0; }
} // namespace

QList<CaptureInputLine> PulseInputLines(const QString& source, QString* error)
{
    QList<CaptureInputLine> lines;
    PulseConnection server;
    // Any failure leaves its reason in *error; the lines collected so far are returned either way.
    if (server.Connect(error))
        server.Finish(pa_context_get_source_info_by_name(server.Context(), source.toUtf8().constData(), &CollectPorts,
                                                         &lines),
                      error);
    return lines;
}

bool SelectPulseInputLine(const QString& source, const QString& port, QString* error)
{
    PulseConnection server;
    bool selected = false;
    if (!server.Connect(error) ||
        !server.Finish(pa_context_set_source_port_by_name(server.Context(), source.toUtf8().constData(),
                                                          port.toUtf8().constData(), &TakeSuccess, &selected),
                       error))
        return false;
    // The operation can finish while the server refuses the port; the flag TakeSuccess set tells
    // which.
    if (!selected)
        *error = "PulseAudio: " + server.ServerError();
    return selected;
}
