#pragma once
#include <QString>

#include <cstdint>

// The player's time label: "hh:mm:ss / hh:mm:ss" (position, then length),
// each a time of day, so a length of a day or more wraps round; zero or
// less shows as 00:00:00. Both in milliseconds.
QString FormatPlayTime(int64_t positionMs, int64_t lengthMs);
// One such time, "hh:mm:ss" (the capture window's time label).
QString FormatTimeOfDay(int64_t ms);
