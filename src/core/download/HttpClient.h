#pragma once
#include "core/app/Cancellable.h"
#include "core/download/CookieStore.h"
#include "core/download/CurlHandles.h"
#include "core/download/HttpSink.h"
#include "core/download/TransferNotifications.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <stop_token>

// One part of a multipart form: a value, or a file streamed from disk while
// the request is sent.
struct FormPart {
    QString Name;
    QByteArray Value;    // value part
    QString FilePath;    // non-empty: a file part with the content of this file
    QString FileName;    // file name sent with a file part; the name of FilePath when empty
    QString ContentType; // content type of a file part; empty lets libcurl choose

    static FormPart Field(const QString& name, const QByteArray& value);
    static FormPart File(const QString& name, const QString& path, const QString& fileName,
                         const QString& contentType);
};

// The application's HTTP client, on one libcurl easy handle. Requests run on
// the thread that calls them and block until done; the client is used by one
// thread at a time, except Disconnect, which any thread may call. Every
// client is routed by CLIPFOLIO_CONNECT_TO (see ConnectTo.h), works within
// the connect and stall limits of NetworkLimits.h, and follows redirections
// only to "http://" addresses.
class HttpClient final : public Cancellable {
public:
    // With a cookie store the client sends and keeps the store's cookies;
    // without one it keeps cookies of its own.
    explicit HttpClient(std::shared_ptr<CookieStore> cookies = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Settings used by every later request. Following redirections is on
    // by default; off, a redirection answer is the failed result of the
    // request, with its status and Location.
    void SetFollowRedirects(bool follow) { followRedirects_ = follow; }
    bool FollowRedirects() const { return followRedirects_; }
    // Off: the connection is closed after each request instead of being
    // kept open for the next one.
    void SetReuseConnection(bool reuse) { reuseConnection_ = reuse; }
    void SetUserAgent(const QString& userAgent) { userAgent_ = userAgent; }
    const QString& UserAgent() const { return userAgent_; }
    // Sent as Content-Type with every request except multipart posts, which
    // carry their own; empty: not sent.
    void SetContentType(const QString& contentType) { contentType_ = contentType; }
    const QString& ContentType() const { return contentType_; }
    // Empty: not sent.
    void SetAcceptLanguage(const QString& language) { acceptLanguage_ = language; }
    const QString& AcceptLanguage() const { return acceptLanguage_; }
    // Longest wait, in milliseconds, for the next byte to move; 0: no limit.
    // Starts as the stall limit of the network settings.
    void SetReadTimeout(int milliseconds) { readTimeout_ = std::chrono::milliseconds(milliseconds); }
    int ReadTimeout() const { return int(readTimeout_.count()); }
    // Longest time, in milliseconds, a whole request may take; 0: no limit.
    void SetTotalTimeout(int milliseconds) { totalTimeout_ = std::chrono::milliseconds(milliseconds); }
    int TotalTimeout() const { return int(totalTimeout_.count()); }
    // Empties user agent, content type and Accept-Language.
    void ClearRequestHeaders();
    void SetNotifications(TransferNotifications notifications) { notifications_ = std::move(notifications); }
    const TransferNotifications& Notifications() const { return notifications_; }
    const std::shared_ptr<CookieStore>& Cookies() const { return cookies_; }

    // True when a 2xx answer came and its whole body went into the sink.
    // The body of any other answer is read and dropped.
    bool Get(const QString& address, HttpSink& body);
    // Posts a form body as it stands (the caller encodes it).
    bool Post(const QString& address, const QByteArray& form, HttpSink& body);
    // Posts multipart form data, parts in the order given. A file part that
    // cannot be read fails the request before anything is sent.
    bool PostMultipart(const QString& address, const QList<FormPart>& parts, HttpSink& body);

    // About the last request: the status of its last answer (0 when none
    // came), that answer's Location header as sent (empty when none), and
    // why it failed, for log lines (empty after success).
    int ResponseCode() const { return responseCode_; }
    const QString& ResponseLocation() const { return responseLocation_; }
    const QString& ErrorText() const { return errorText_; }

    // Any thread: makes the running transfer fail within about a second, even
    // when the server sends nothing. Between transfers it does nothing: the
    // next request connects anew when it needs to and runs normally; but
    // while the client is held abortable (see ActiveFetches.h) a disconnect
    // that comes before a transfer starts fails that transfer.
    void Disconnect() { disconnectRequested_ = true; }
    void Cancel() override { Disconnect(); }
    // A stop requested on the token fails the running request as Disconnect
    // does, and every later one before it connects: the token of the thread
    // that owns the client, so that its owner can join it at once.
    void SetStopToken(std::stop_token stop) { stop_ = std::move(stop); }
    const std::stop_token& StopToken() const { return stop_; }
    bool DisconnectRequested() const { return disconnectRequested_; }

    // Owner thread, nested: while held, disconnects are kept for the
    // transfers to come. The outermost hold starts with none pending.
    void HoldAbortable();
    void ReleaseAbortable() { --abortableHolds_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Transfer;
    enum class RequestBody { None, Form, Multipart };

    bool Perform(const QString& address, HttpSink& body, RequestBody kind);
    bool CutShort() const { return disconnectRequested_ || stop_.stop_requested(); }
    // Records a request that failed before anything was sent; returns false.
    bool Fail(const QString& reason);
    void FinishTransfer(Transfer& transfer, bool succeeded);
    void BeginBody(Transfer& transfer, TransferDirection direction, int64_t total);
    void ReportProgress(Transfer& transfer, TransferDirection direction, int64_t count, bool final);
    void EndBody(Transfer& transfer, TransferDirection direction);

    static size_t OnHeaderLine(char* data, size_t size, size_t count, void* client);
    static size_t OnBodyData(char* data, size_t size, size_t count, void* client);
    static int OnTransferInfo(void* client, curl_off_t downloadTotal, curl_off_t downloaded,
                              curl_off_t uploadTotal, curl_off_t uploaded);

    std::shared_ptr<CookieStore> cookies_;
    CurlEasy easy_;
    CurlSlist connectTo_; // must live as long as the handle uses it
    bool followRedirects_ = true;
    bool reuseConnection_ = true;
    QString userAgent_;
    QString contentType_;
    QString acceptLanguage_;
    std::chrono::milliseconds readTimeout_{0};
    std::chrono::milliseconds totalTimeout_{0};
    char curlError_[CURL_ERROR_SIZE] = {};
    TransferNotifications notifications_;

    int responseCode_ = 0;
    QString responseLocation_;
    QString errorText_;
    Transfer* transfer_ = nullptr; // the running request's state, for the callbacks
    std::atomic<bool> disconnectRequested_{false};
    std::stop_token stop_;
    int abortableHolds_ = 0;
};
