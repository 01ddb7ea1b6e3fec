/*
 * Runs HTTP requests over one libcurl easy handle that the constructor sets up, with every
 * callback pointing back at the client. Get, Post and PostMultipart set only what their method
 * needs, then hand over to Perform. Perform sets the address, headers and time limits, places a
 * Transfer on its stack behind transfer_, runs the blocking transfer, and turns the outcome into
 * the response code, Location and error text. During the transfer, OnHeaderLine, OnBodyData and
 * OnTransferInfo read and update that Transfer, and BeginBody, ReportProgress and EndBody turn its
 * state into the caller's transfer notifications.
 */
#include "core/download/HttpClient.h"

#include "core/download/ConnectTo.h"
#include "core/download/NetworkLimits.h"

#include <QFileInfo>

#include <cstring>

namespace {
// Larger pieces than libcurl's default keep the per-piece cost of a big
// download small.
constexpr long kReceiveBufferBytes = 256 * 1024;
constexpr long kMaxRedirections = 20;
// Minimum gap between two progress notifications that are not final.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
const char* const kUnusableClient = "The HTTP client could not be set up";
const char* const kDisconnected = "Disconnected";
const char* const kCannotPrepare = "Cannot prepare the request";

// Only a 2xx status counts, both for the result of a request and for deciding which answer's body
// reaches the sink.
bool IsSuccessStatus(long status)
{
    return status >= 200 && status < 300;
}

// libcurl's detailed message with its general one and the system's reason
// (e.g. "Connection refused"), each added unless the text says it already.
QString CurlFailureText(CURL* handle, CURLcode result, const char* detail)
{
    // With an empty detail the general message becomes the text; each later reason is appended in
    // parentheses unless the text already contains it.
    QString text = QString::fromUtf8(detail);
    const auto add = [&text](const QString& reason) {
        if (text.isEmpty())
            text = reason;
        else if (!text.contains(reason))
            text += " (" + reason + ")";
    };
    add(QString::fromUtf8(curl_easy_strerror(result)));
    long osError = 0;
    // An OS error of 0 means none was recorded, so nothing is added.
    if (curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &osError) == CURLE_OK && osError != 0)
        add(QString::fromLocal8Bit(std::strerror(int(osError))));
    return text;
}
} // namespace

// State of the running request, shared with the libcurl callbacks.
struct HttpClient::Transfer {
    // Built on Perform's stack for each request; sendsBody is false for a GET, so no send
    // notifications ever begin for it.
    Transfer(HttpSink& sink, bool withBody) : body(sink), sendsBody(withBody) {}

    HttpSink& body;
    bool sendsBody;
    int status = 0; // of the answer whose header and body are being read
    // Location of the current answer only, because a new status line clears it.
    QString location;
    bool sendBegun = false, sendEnded = false;
    bool receiveBegun = false, receiveEnded = false;
    int64_t sent = 0, received = 0;
    // Counters from the previous progress callback; any change counts as activity for the stall
    // limit.
    curl_off_t lastDownloaded = 0, lastUploaded = 0;
    Clock::time_point lastActivity = Clock::now();
    // Starts one interval in the past so that the first progress report passes the throttle.
    Clock::time_point lastProgress = Clock::now() - kProgressInterval;
    // Set by a callback when it aborts the transfer; Perform picks the error text from these
    // before libcurl's own code.
    bool disconnected = false, timedOut = false, sinkFailed = false;
};

FormPart FormPart::Field(const QString& name, const QByteArray& value)
{
    FormPart part;
    part.Name = name;
    part.Value = value;
    return part;
}

FormPart FormPart::File(const QString& name, const QString& path, const QString& fileName,
                        const QString& contentType)
{
    FormPart part;
    part.Name = name;
    part.FilePath = path;
    part.FileName = fileName;
    part.ContentType = contentType;
    return part;
}

// The read timeout is set before any early return. If any option fails, easy_ stays empty and
// every request fails as unusable. The callbacks receive this as user data, which is one reason
// the client cannot be copied.
HttpClient::HttpClient(std::shared_ptr<CookieStore> cookies) : cookies_(std::move(cookies))
{
    const NetworkLimits limits = CurrentNetworkLimits();
    readTimeout_ = limits.StallTimeout;
    if (!EnsureCurlInitialised())
        return;
    CurlEasy easy(curl_easy_init());
    if (!easy)
        return;
    CURL* h = easy.get();
    // Progress calls must be switched on for libcurl to call OnTransferInfo, which carries the
    // stall limit and the disconnect checks.
    bool ok = curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &HttpClient::OnTransferInfo) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_XFERINFODATA, this) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &HttpClient::OnHeaderLine) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_HEADERDATA, this) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpClient::OnBodyData) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_WRITEDATA, this) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_BUFFERSIZE, kReceiveBufferBytes) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirections) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1)) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
        // The application fetches only http addresses; a redirection must
        // not lead it elsewhere.
        && curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http") == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(limits.ConnectTimeout.count())) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curlError_) == CURLE_OK;
    // Only a store that offers a share is attached; otherwise the handle keeps its own cookies.
    if (ok && cookies_ && cookies_->Share())
        ok = curl_easy_setopt(h, CURLOPT_SHARE, cookies_->Share()) == CURLE_OK;
    // An empty cookie file name turns the cookie engine on without reading a file.
    ok = ok && curl_easy_setopt(h, CURLOPT_COOKIEFILE, "") == CURLE_OK;
    // A route that cannot be added leaves ok false, which makes the whole client unusable.
    for (const QString& route : ConnectToRoutes())
        ok = ok && AppendToSlist(connectTo_, route.toUtf8().constData());
    if (ok && connectTo_)
        ok = curl_easy_setopt(h, CURLOPT_CONNECT_TO, connectTo_.get()) == CURLE_OK;
    // The handle is kept only when every option took effect.
    if (ok)
        easy_ = std::move(easy);
}

// The handle goes first: it refers to the routes and to the share.
HttpClient::~HttpClient()
{
    // Members are destroyed in reverse order of declaration, which would free connectTo_ before
    // easy_; the explicit reset reverses that.
    easy_.reset();
}

void HttpClient::ClearRequestHeaders()
{
    userAgent_.clear();
    contentType_.clear();
    acceptLanguage_.clear();
}

void HttpClient::HoldAbortable()
{
    // Only the outermost hold drops a pending disconnect: going from 0 to 1 hold clears it, going
    // from 1 to 2 keeps it.
    if (abortableHolds_++ == 0)
        disconnectRequested_ = false;
}

bool HttpClient::Get(const QString& address, HttpSink& body)
{
    // Setting GET explicitly resets the method after an earlier post on the same handle.
    if (!easy_ || curl_easy_setopt(easy_.get(), CURLOPT_HTTPGET, 1L) != CURLE_OK)
        return Fail(kUnusableClient);
    return Perform(address, body, RequestBody::None);
}

bool HttpClient::Post(const QString& address, const QByteArray& form, HttpSink& body)
{
    if (!easy_)
        return Fail(kUnusableClient);
    CURL* h = easy_.get();
    // libcurl reads the form from our buffer during the transfer; it is
    // detached again before the buffer goes away.
    const bool ok = curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(form.size())) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_POSTFIELDS, form.constData()) == CURLE_OK;
    const bool succeeded = ok ? Perform(address, body, RequestBody::Form) : Fail(kCannotPrepare);
    // The form buffer belongs to the caller, so the pointer is cleared whether or not the request
    // succeeded.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, nullptr);
    return succeeded;
}

bool HttpClient::PostMultipart(const QString& address, const QList<FormPart>& parts, HttpSink& body)
{
    if (!easy_)
        return Fail(kUnusableClient);
    CURL* h = easy_.get();
    // When the form cannot be created, ok starts false, so the loop adds no part and the request
    // fails.
    CurlMime mime(curl_mime_init(h));
    bool ok = bool(mime);
    for (const FormPart& part : parts) {
        curl_mimepart* field = ok ? curl_mime_addpart(mime.get()) : nullptr;
        ok = field && curl_mime_name(field, part.Name.toUtf8().constData()) == CURLE_OK;
        if (!ok)
            break;
        if (part.FilePath.isEmpty()) {
            // A failed value part leaves ok false; the next turn of the loop then breaks, or the
            // check after the loop fails the request.
            ok = curl_mime_data(field, part.Value.constData(), size_t(part.Value.size())) == CURLE_OK;
            continue;
        }
        const QFileInfo file(part.FilePath);
        // This check comes before the form is attached, so nothing is sent, and CurlMime frees the
        // parts built so far.
        if (!file.isFile() || !file.isReadable())
            return Fail("Cannot read the file " + part.FilePath);
        const QString fileName = part.FileName.isEmpty() ? file.fileName() : part.FileName;
        ok = curl_mime_filedata(field, QFile::encodeName(part.FilePath).constData()) == CURLE_OK
            && curl_mime_filename(field, fileName.toUtf8().constData()) == CURLE_OK
            && (part.ContentType.isEmpty()
                || curl_mime_type(field, part.ContentType.toUtf8().constData()) == CURLE_OK);
    }
    if (!ok)
        return Fail("Cannot build the multipart form");
    const bool succeeded = curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get()) == CURLE_OK
        ? Perform(address, body, RequestBody::Multipart)
        : Fail(kCannotPrepare);
    // Detach the form before it is freed; the next request sets its own method.
    curl_easy_setopt(h, CURLOPT_MIMEPOST, nullptr);
    return succeeded;
}

// Clears the code and Location as well, so after such a failure ResponseCode reports 0.
bool HttpClient::Fail(const QString& reason)
{
    responseCode_ = 0;
    responseLocation_.clear();
    errorText_ = reason;
    return false;
}

bool HttpClient::Perform(const QString& address, HttpSink& body, RequestBody kind)
{
    // A disconnect concerns the transfer that runs when it is asked for,
    // or, while held abortable, every transfer still to come.
    if (abortableHolds_ == 0)
        disconnectRequested_ = false;
    // A stopped owner thread makes every later request fail here without any connection being
    // made.
    if (stop_.stop_requested())
        return Fail(kDisconnected);
    responseCode_ = 0;
    responseLocation_.clear();
    errorText_.clear();
    CURL* h = easy_.get();
    // The header list lives until after the transfer; the option that points at it is cleared
    // before the list is freed.
    CurlSlist headers;
    const QByteArray url = address.toUtf8();
    const QByteArray userAgent = userAgent_.toUtf8();
    bool ok = AppendToSlist(headers, "Expect:"); // no waiting for "100 Continue" before a body
    // A multipart body carries its own content type, with its boundary.
    if (ok && !contentType_.isEmpty() && kind != RequestBody::Multipart)
        ok = AppendToSlist(headers, ("Content-Type: " + contentType_).toUtf8().constData());
    if (ok && !acceptLanguage_.isEmpty())
        ok = AppendToSlist(headers, ("Accept-Language: " + acceptLanguage_).toUtf8().constData());
    ok = ok && curl_easy_setopt(h, CURLOPT_URL, url.constData()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_FORBID_REUSE, reuseConnection_ ? 0L : 1L) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(totalTimeout_.count())) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent_.isEmpty() ? nullptr : userAgent.constData()) == CURLE_OK
        && curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK;
    if (!ok)
        return Fail(kCannotPrepare);

    // transfer_ points at this stack object only while curl_easy_perform runs, which is the only
    // time the callbacks run.
    Transfer transfer(body, kind != RequestBody::None);
    transfer_ = &transfer;
    // Emptied so that a detail left from an earlier request cannot show up in this failure.
    curlError_[0] = '\0';
    const CURLcode result = curl_easy_perform(h);
    long status = 0;
    // When no answer came, the status stays 0.
    if (curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
        status = 0;
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    responseCode_ = int(status);
    responseLocation_ = transfer.location;
    // Both are needed: a 404 that arrives in full still fails, and with redirections off a 302
    // fails while keeping its Location.
    const bool succeeded = result == CURLE_OK && IsSuccessStatus(status);
    // Runs before transfer_ is cleared, so begun notifications are ended on failure too.
    FinishTransfer(transfer, succeeded);
    transfer_ = nullptr;

    // The causes recorded by the callbacks come first, because an aborted transfer makes libcurl
    // return a generic abort or write error whose text would hide the real reason.
    if (transfer.disconnected)
        errorText_ = kDisconnected;
    else if (transfer.timedOut)
        errorText_ = "Read timed out";
    else if (transfer.sinkFailed)
        errorText_ = "Cannot store the received data: " + body.ErrorString();
    else if (result == CURLE_UNSUPPORTED_PROTOCOL && !transfer.location.isEmpty())
        errorText_ = "Refused to follow a redirection to " + transfer.location;
    else if (result != CURLE_OK)
        errorText_ = CurlFailureText(h, result, curlError_);
    else if (!succeeded)
        errorText_ = QString("HTTP status %1").arg(status);
    return succeeded;
}

void HttpClient::FinishTransfer(Transfer& transfer, bool succeeded)
{
    // The send side ends first, so receive notifications never overlap an open send.
    EndBody(transfer, TransferDirection::Send);
    // An answer without a body is still a received answer.
    if (succeeded && !transfer.receiveBegun)
        BeginBody(transfer, TransferDirection::Receive, 0);
    EndBody(transfer, TransferDirection::Receive);
}

void HttpClient::BeginBody(Transfer& transfer, TransferDirection direction, int64_t total)
{
    (direction == TransferDirection::Send ? transfer.sendBegun : transfer.receiveBegun) = true;
    if (notifications_.OnTransferBegin)
        notifications_.OnTransferBegin(*this, direction, total);
}

void HttpClient::ReportProgress(Transfer& transfer, TransferDirection direction, int64_t count, bool final)
{
    const Clock::time_point now = Clock::now();
    // Final reports skip the throttle: after a report at 0 ms, one at 40 ms is dropped and one at
    // 120 ms goes out.
    if (!final && now - transfer.lastProgress < kProgressInterval)
        return;
    transfer.lastProgress = now;
    if (notifications_.OnTransferProgress)
        notifications_.OnTransferProgress(*this, direction, count);
}

// Ends a body that has begun and not yet ended; otherwise does nothing.
void HttpClient::EndBody(Transfer& transfer, TransferDirection direction)
{
    const bool send = direction == TransferDirection::Send;
    bool& begun = send ? transfer.sendBegun : transfer.receiveBegun;
    bool& ended = send ? transfer.sendEnded : transfer.receiveEnded;
    // The guard lets FinishTransfer, OnBodyData and OnTransferInfo each call this without
    // repeating an end.
    if (!begun || ended)
        return;
    ended = true;
    ReportProgress(transfer, direction, send ? transfer.sent : transfer.received, true);
    if (notifications_.OnTransferEnd)
        notifications_.OnTransferEnd(*this, direction);
}

size_t HttpClient::OnHeaderLine(char* data, size_t size, size_t count, void* client)
{
    const size_t length = size * count;
    Transfer* transfer = static_cast<HttpClient*>(client)->transfer_;
    // Trimming removes the line's CR and LF, so an empty line marks the end of a header block.
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new answer (after a redirection or an interim answer): forget the previous one.
        const QList<QByteArray> words = line.split(' ');
        // "HTTP/1.1 302 Found" splits into words whose second is "302", giving 302; a word that is
        // not a number gives 0.
        transfer->status = words.size() > 1 ? words[1].toInt() : 0;
        transfer->location.clear();
    } else if (line.toLower().startsWith("location:")) {
        transfer->location = QString::fromUtf8(line.mid(int(sizeof("location:") - 1)).trimmed());
    }
    // Returning anything other than the full length would make libcurl abort the transfer.
    return length;
}

size_t HttpClient::OnBodyData(char* data, size_t size, size_t count, void* client)
{
    auto* self = static_cast<HttpClient*>(client);
    Transfer& transfer = *self->transfer_;
    const size_t length = size * count;
    // Checked on every piece, so a disconnect takes effect without waiting for the next progress
    // callback.
    if (self->CutShort()) {
        transfer.disconnected = true;
        // libcurl aborts when the returned count differs from the length; for an empty piece 0
        // would match, so 1 is returned instead.
        return length == 0 ? 1 : 0;
    }
    // The status comes from the latest status line, so redirection and error pages are read and
    // dropped.
    if (!IsSuccessStatus(transfer.status))
        return length; // the body of an answer that is not the result
    if (!transfer.receiveBegun) {
        self->EndBody(transfer, TransferDirection::Send);
        curl_off_t total = -1;
        if (curl_easy_getinfo(self->easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total) != CURLE_OK)
            total = -1;
        // An unknown length, reported as -1, is passed on as 0.
        self->BeginBody(transfer, TransferDirection::Receive, std::max<int64_t>(total, 0));
    }
    // A sink that refuses a piece, such as a MemorySink over its limit, aborts the transfer.
    if (!transfer.body.Write(data, length)) {
        transfer.sinkFailed = true;
        return length == 0 ? 1 : 0;
    }
    transfer.received += int64_t(length);
    transfer.lastActivity = Clock::now();
    self->ReportProgress(transfer, TransferDirection::Receive, transfer.received, false);
    return length;
}

// libcurl calls this at intervals even while no data moves, which is how the stall limit and a
// disconnect take effect when the server stays silent.
int HttpClient::OnTransferInfo(void* client, curl_off_t, curl_off_t downloaded, curl_off_t uploadTotal,
                               curl_off_t uploaded)
{
    auto* self = static_cast<HttpClient*>(client);
    Transfer& transfer = *self->transfer_;
    if (self->CutShort()) {
        transfer.disconnected = true;
        return 1;
    }
    const Clock::time_point now = Clock::now();
    if (downloaded != transfer.lastDownloaded || uploaded != transfer.lastUploaded) {
        transfer.lastDownloaded = downloaded;
        transfer.lastUploaded = uploaded;
        transfer.lastActivity = now;
    } else if (self->readTimeout_.count() > 0 && now - transfer.lastActivity > self->readTimeout_) {
        transfer.timedOut = true;
        return 1;
    }
    // Send notifications need a request body with a known size; the first call begins the send
    // side, and the call that reaches the total ends it.
    if (transfer.sendsBody && !transfer.sendEnded && uploadTotal > 0) {
        transfer.sent = uploaded;
        if (!transfer.sendBegun)
            self->BeginBody(transfer, TransferDirection::Send, uploadTotal);
        if (uploaded >= uploadTotal)
            self->EndBody(transfer, TransferDirection::Send);
        else
            self->ReportProgress(transfer, TransferDirection::Send, uploaded, false);
    }
    // A notification may have asked to disconnect.
    if (self->CutShort()) {
        transfer.disconnected = true;
        return 1;
    }
    return 0;
}
