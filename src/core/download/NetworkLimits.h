#pragma once
#include <QtGlobal>

#include <chrono>

// Limits every HTTP client works within, so that no transfer waits on a
// silent server forever and no page fills memory. Settings in section
// "Network" of the INI file, read anew for every client:
//   ConnectTimeoutMs  longest wait for a connection (default 30 s)
//   StallTimeoutMs    longest wait for the next byte to move (default 60 s)
//   PageLimitBytes    largest body read into memory (default 8 MiB; files
//                     streamed to disk have no limit)
// A missing, zero or negative value keeps the default.
struct NetworkLimits {
    std::chrono::milliseconds ConnectTimeout{30'000};
    std::chrono::milliseconds StallTimeout{60'000};
    qsizetype PageLimitBytes = 8 * 1024 * 1024;
};

NetworkLimits CurrentNetworkLimits();
