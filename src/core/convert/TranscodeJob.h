#pragma once
#include "core/convert/ConvertProgress.h"
#include "core/convert/OutputPlan.h"

#include <atomic>

// Converts one input into one output as the plan says: demux, decode, filter
// (size, rate, aspect, pixel format; volume, sample format, rate and
// layout), encode and mux, then flush every stage and write the trailer.
// Reads from `opened` when given (an input already probed), otherwise opens
// the input itself. Filters, encodes and writes on the calling thread while
// a thread of its own reads and decodes a few frames ahead; returns within
// about a second once `stop` is raised, with an outcome that is neither
// finished nor an error.
JobOutcome RunTranscodeJob(InputContextPtr opened, const QString& inputPath, const QString& inputFormat,
                           const OutputPlan& plan,
                           const std::atomic<bool>& stop, const JobReports& reports);
