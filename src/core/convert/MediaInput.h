#pragma once
#include "core/convert/FfmpegHandles.h"

#include <QString>

// Makes the FFmpeg libraries ready (devices registered, their own console
// logging off: failures reach the user through the converter). The
// libraries are linked into the program, so a library folder is not
// searched; returns false when the linked libraries do not match the
// versions the program was built against. Safe to call from any thread.
bool LoadFfmpegLibraries();

// Opens a media file (format detected automatically, or the named input
// format such as "lavfi") and reads its stream information. interrupt may be
// null; it lets another thread cut blocking reads short. Returns null and
// sets *error on failure.
InputContextPtr OpenMediaInput(const QString& path, const QString& formatName, const AVIOInterruptCB* interrupt,
                               QString* error);
