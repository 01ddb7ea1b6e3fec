#pragma once
#include <cstdint>
#include <functional>

class HttpClient;

enum class TransferDirection { Receive, Send };

// What a client reports about the bodies it sends and receives. All three
// run on the thread of the transfer, with the client that reports as the
// first argument (a notification may Disconnect it). Each body is framed by
// one begin and one end, also when the transfer fails. Progress comes at
// most about ten times a second, plus once with the final count before the
// end. Counts and totals are bytes; a total is 0 when the size is unknown.
struct TransferNotifications {
    std::function<void(HttpClient& sender, TransferDirection direction, int64_t total)> OnTransferBegin;
    std::function<void(HttpClient& sender, TransferDirection direction, int64_t count)> OnTransferProgress;
    std::function<void(HttpClient& sender, TransferDirection direction)> OnTransferEnd;
};
