#include "support/FakeSite.h"

#include <httplib.h>

#include <QtGlobal>

namespace {
// Enough workers for the keep-alive connections of many clients at once and
// a few held bodies.
constexpr size_t kServerThreads = 32;
// The constructor waits at most this long for the listener thread to report that the server is
// running.
constexpr auto kStartTimeout = std::chrono::seconds(10);

QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

QString HostWithoutPort(const std::string& host)
{
    const QString value = FromStd(host);
    const int colon = value.lastIndexOf(':');
    return colon > 0 && !value.endsWith(']') ? value.left(colon) : value;
}

// Headers and params come from httplib's key-ordered multimaps, so the Headers and Query lists are
// sorted by name rather than kept in the order sent.
RecordedRequest ToRecorded(const httplib::Request& request)
{
    RecordedRequest recorded;
    recorded.Method = FromStd(request.method);
    recorded.Host = HostWithoutPort(request.get_header_value("Host"));
    recorded.Path = FromStd(request.path);
    recorded.Target = FromStd(request.target);
    for (const auto& [name, value] : request.headers)
        recorded.Headers.append({FromStd(name), FromStd(value)});
    for (const auto& [key, value] : request.params)
        recorded.Query.append({FromStd(key), FromStd(value)});
    recorded.Body = QByteArray::fromStdString(request.body);
    return recorded;
}

// Reads a request body through httplib's content reader, keeping multipart
// parts in the order they were sent.
void ReadBody(const httplib::Request& request, const httplib::ContentReader& reader, RecordedRequest& recorded)
{
    // The first callback runs at each part's header and appends a new part with empty content. The
    // second callback adds data to the last part, which relies on every part's header arriving
    // before its data.
    if (request.is_multipart_form_data()) {
        reader(
            [&](const httplib::MultipartFormData& part) {
                recorded.Parts.append({FromStd(part.name), FromStd(part.filename), FromStd(part.content_type), {}});
                return true;
            },
            [&](const char* data, size_t size) {
                recorded.Parts.last().Content.append(data, qsizetype(size));
                return true;
            });
    } else {
        reader([&](const char* data, size_t size) {
            recorded.Body.append(data, qsizetype(size));
            return true;
        });
    }
}
} // namespace

// The lookup ignores case and returns the first match, or a null string when the header is absent.
// HasHeader tells an absent header from an empty one.
QString RecordedRequest::Header(const QString& name) const
{
    for (const auto& [key, value] : Headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool RecordedRequest::HasHeader(const QString& name) const
{
    for (const auto& header : Headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Keys are compared case-sensitively. An absent key gives a null string, which toInt reads as 0.
QString RecordedRequest::QueryValue(const QString& key) const
{
    for (const auto& [name, value] : Query)
        if (name == key)
            return value;
    return {};
}

FakeSite::FakeSite(int port) : server_(std::make_unique<httplib::Server>())
{
    // Uses a larger worker pool, as the constant's comment explains. Handlers that block in
    // WaitForRelease each occupy one of these workers.
    server_->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    auto withoutBody = [this](const httplib::Request& request, httplib::Response& response) {
        const RecordedRequest recorded = ToRecorded(request);
        // Recording comes before dispatch, so a request whose handler blocks, for example one held
        // by HoldAnswer, can already be seen by WaitForRequest and by the observer.
        Record(recorded);
        Dispatch(recorded, response);
    };
    auto withBody = [this](const httplib::Request& request, httplib::Response& response,
                           const httplib::ContentReader& reader) {
        RecordedRequest recorded = ToRecorded(request);
        ReadBody(request, reader, recorded);
        Record(recorded);
        Dispatch(recorded, response);
    };
    server_->Get(".*", withoutBody);
    server_->Delete(".*", withoutBody);
    server_->Post(".*", withBody);
    server_->Put(".*", withBody);
    // A positive port is bound exactly, and -1 is stored if that fails. Zero or a negative value
    // asks for any free port. On failure no listener thread is started, and Address then carries
    // port -1.
    if (port > 0)
        port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
    else
        port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        port_ = -1;
        return;
    }
    listener_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the listener runs would be missed, so wait for it.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// stopping_ is set and waiters are woken before stop(), so handlers blocked in WaitForRelease
// return false and free their workers. Otherwise the server and the join could be left waiting on
// them.
FakeSite::~FakeSite()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    if (listener_.joinable())
        listener_.join();
}

QString FakeSite::Address(const QString& path) const
{
    return QString("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

QString FakeSite::ConnectToRoute() const
{
    return QString("::127.0.0.1:%1").arg(port_);
}

// Escaping and anchoring make the whole target match literally. Without it, "/a?b=1" would treat
// "?" as a quantifier and also match longer targets.
QRegularExpression FakeSite::ExactTarget(const QString& target)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(target)));
}

// Routes are only appended. Dispatch searches them newest first, so a later route for the same
// method, host and target replaces an earlier one. An empty host matches any host.
void FakeSite::Route(const QString& method, const QString& host, const QRegularExpression& target, Handler handler)
{
    std::lock_guard lock(mutex_);
    routes_.append({method, host, target, std::move(handler)});
}

void FakeSite::Page(const QString& host, const QString& target, const QByteArray& body, const QString& contentType)
{
    Route("GET", host, ExactTarget(target), [body, contentType](const RecordedRequest&, httplib::Response& response) {
        response.set_content(body.toStdString(), contentType.toStdString());
    });
}

void FakeSite::Redirect(const QString& host, const QString& target, const QString& location, int status)
{
    Route("GET", host, ExactTarget(target), [location, status](const RecordedRequest&, httplib::Response& response) {
        response.status = status;
        response.set_header("Location", location.toStdString());
        response.set_content("Moved", "text/plain");
    });
}

void FakeSite::Status(const QString& host, const QString& target, int status, const QByteArray& body)
{
    Route("GET", host, ExactTarget(target), [status, body](const RecordedRequest&, httplib::Response& response) {
        response.status = status;
        response.set_content(body.toStdString(), "text/html");
    });
}

// The declared length is the full body, but the first call writes only half of it. The next call,
// now at a non-zero offset, returns false and closes the connection. A 10-byte body therefore
// arrives as 5 bytes against a Content-Length of 10.
void FakeSite::DropMidBody(const QString& host, const QString& target, const QByteArray& body)
{
    Route("GET", host, ExactTarget(target), [body](const RecordedRequest&, httplib::Response& response) {
        response.set_content_provider(size_t(body.size()), "application/octet-stream",
                                      [body](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset > 0)
                                              return false; // drops the connection
                                          return sink.write(body.constData(), size_t(body.size() / 2));
                                      });
    });
}

// The status and headers are sent before the content provider is called. Each chunk then waits for
// ReleaseHeldBodies, so the client sees an answer with no body yet.
void FakeSite::HoldBody(const QString& host, const QString& target, const QByteArray& body)
{
    Route("GET", host, ExactTarget(target), [this, body](const RecordedRequest&, httplib::Response& response) {
        response.set_content_provider(size_t(body.size()), "application/octet-stream",
                                      [this, body](size_t offset, size_t length, httplib::DataSink& sink) {
                                          return WaitForRelease()
                                              && sink.write(body.constData() + offset, length);
                                      });
    });
}

// Unlike HoldBody, the whole answer waits. If the site is destroyed first, the held request gets a
// 503.
void FakeSite::HoldAnswer(const QString& host, const QString& target, const QByteArray& body)
{
    Route("GET", host, ExactTarget(target), [this, body](const RecordedRequest&, httplib::Response& response) {
        if (WaitForRelease())
            response.set_content(body.toStdString(), "application/octet-stream");
        else
            response.status = 503;
    });
}

// released_ is never reset, so once released, every held route, including one added later, answers
// at once.
void FakeSite::ReleaseHeldBodies()
{
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

// Returns false on stopping even if the bodies were already released.
bool FakeSite::WaitForRelease()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return released_ || stopping_; });
    return !stopping_;
}

void FakeSite::SetRequestObserver(std::function<void(const RecordedRequest& request)> observer)
{
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void FakeSite::SetRecording(bool record)
{
    std::lock_guard lock(mutex_);
    recording_ = record;
}

// The observer is copied under the lock and called outside it, so an observer that calls
// Requests() or Route() does not wait on the mutex it would need. The notification also fires when
// recording is off, but WaitForRequest only sees recorded requests.
void FakeSite::Record(const RecordedRequest& request)
{
    std::function<void(const RecordedRequest&)> observer;
    {
        std::lock_guard lock(mutex_);
        if (recording_)
            requests_.append(request);
        observer = observer_;
    }
    changed_.notify_all();
    if (observer)
        observer(request);
}

// The handler is copied under the lock and run outside it, so a blocking handler does not stop
// other requests from being dispatched or routes from being added.
void FakeSite::Dispatch(const RecordedRequest& request, httplib::Response& response) const
{
    Handler serve;
    {
        std::lock_guard lock(mutex_);
        for (auto route = routes_.crbegin(); route != routes_.crend(); ++route) {
            if (route->Method == request.Method
                && (route->Host.isEmpty() || route->Host.compare(request.Host, Qt::CaseInsensitive) == 0)
                && route->Target.match(request.Target).hasMatch()) {
                serve = route->Serve;
                break;
            }
        }
    }
    if (serve) {
        serve(request, response);
        return;
    }
    response.status = 404;
    response.set_content("Not Found", "text/plain");
}

QList<RecordedRequest> FakeSite::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

// Compares the path without its query, and counts only requests recorded while recording was on.
int FakeSite::CountRequests(const QString& path) const
{
    std::lock_guard lock(mutex_);
    return int(std::count_if(requests_.cbegin(), requests_.cend(),
                             [&](const RecordedRequest& request) { return request.Path == path; }));
}

// The predicate is checked before waiting, so a request recorded earlier returns true at once. The
// result is false when no such path is recorded before the timeout.
bool FakeSite::WaitForRequest(const QString& path, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return std::any_of(requests_.cbegin(), requests_.cend(),
                           [&](const RecordedRequest& request) { return request.Path == path; });
    });
}

// qgetenv returns a null array when the variable is unset, and the destructor then unsets it again
// instead of setting it empty.
FakeSiteRouting::FakeSiteRouting(const FakeSite& site) : saved_(qgetenv("CLIPFOLIO_CONNECT_TO"))
{
    qputenv("CLIPFOLIO_CONNECT_TO", site.ConnectToRoute().toUtf8());
}

FakeSiteRouting::~FakeSiteRouting()
{
    if (saved_.isNull())
        qunsetenv("CLIPFOLIO_CONNECT_TO");
    else
        qputenv("CLIPFOLIO_CONNECT_TO", saved_);
}
