#pragma once
#include <QString>

#include <cstdint>
#include <functional>

// A job's progress, reported every 500 ms while it runs.
struct ConvertProgress {
    int64_t Frames = 0;          // video frames encoded
    double FramesPerSecond = 0;
    int64_t OutputDurationMs = 0; // output written so far
    double Quality = 0;           // the video encoder's quantiser, 0 when unknown
    double BitrateKbps = 0;
    int64_t OutputSize = 0;       // bytes
    int64_t TotalDurationMs = 0;  // expected output length, 0 when unknown
};

// How a job ended: ran to its end, stopped on request (neither), or failed.
struct JobOutcome {
    bool Finished = false;
    bool Error = false;
    QString Message;
    // The error came before anything was converted: the output could not
    // be set up (input, encoder, filters, file or header refused).
    bool Refused = false;
};

// Log levels of the converter's messages (FFmpeg's quiet, error, info,
// debug, all).
enum ConvertLogLevel { LogQuiet = 0, LogError = 1, LogInfo = 2, LogDebug = 3, LogAll = 4 };

// A job's reports, all made on the job's worker thread.
struct JobReports {
    std::function<void(const ConvertProgress&)> Progress;
    std::function<void(int level, const QString& text)> Log;
    // What the job changed from what was asked (a rate or layout the
    // encoder or muxer does not take); said whatever the log level.
    std::function<void(const QString& text)> Changed;
};
