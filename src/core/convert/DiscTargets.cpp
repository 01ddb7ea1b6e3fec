/*
 * Looks up the disc presets by TargetType and settles the TV norm for a conversion: an explicit
 * PAL or NTSC choice wins, otherwise the frame rate decides, and FallbackNormOf picks one when
 * neither does.
 */
#include "core/convert/DiscTargets.h"

#include <cmath>

namespace {
// Indexed by TargetType minus one, so the order must stay vcd, svcd, dvd; each row's values follow
// DiscTarget's field order.
const DiscTarget targets[] = {
    {"vcd", "mpeg1video", "mp2", 352, 288, 352, 240, 1150000, 1150000, 1150000, 327680, 224000, 44100, true,
     2324, 1411200, 0.44, false, "4:3"},
    {"svcd", "mpeg2video", "mp2", 480, 576, 480, 480, 2040000, 2516000, 0, 1835008, 224000, 44100, false, 2324,
     0, 0, true, "4:3"},
    {"dvd", "mpeg2video", "ac3", 720, 576, 720, 480, 6000000, 9000000, 0, 1835008, 448000, 48000, false, 2048,
     10080000, 0, false, "16:9"},
};
} // namespace

const DiscTarget* DiscTargetOf(int targetType)
{
    return targetType >= 1 && targetType <= 3 ? &targets[targetType - 1] : nullptr;
}

std::optional<TvNorm> NormOfRate(double frameRate)
{
    // Rounding to thousandths matches rates that are not exact: 30000/1001 is 29.97003, times 1000
    // rounds to 29970, and 24000/1001 rounds to 23976.
    switch (std::lround(frameRate * 1000)) {
    case 25000: return TvNorm::Pal;
    case 29970: case 23976: return TvNorm::Ntsc;
    default: return std::nullopt;
    }
}

std::optional<TvNorm> NormOfChoice(int normType, double frameRate)
{
    if (normType == 1)
        return TvNorm::Pal;
    if (normType == 2)
        return TvNorm::Ntsc;
    return NormOfRate(frameRate);
}

TvNorm FallbackNormOf(int fallbackNorm)
{
    return fallbackNorm == 1 ? TvNorm::Pal : TvNorm::Ntsc;
}
