/*
 * Builds the current limits from the INI file's "Network" section, starting from the struct's
 * defaults and replacing each one only with a positive setting.
 */
#include "core/download/NetworkLimits.h"

#include "core/app/IniFile.h"

namespace {
// A missing key reads as defaultValue, and a zero or negative value, such as -5, also falls back
// to it.
int PositiveSetting(const IniFile& ini, const QString& key, int defaultValue)
{
    const int value = ini.ReadInteger("Network", key, defaultValue);
    return value > 0 ? value : defaultValue;
}
} // namespace

NetworkLimits CurrentNetworkLimits()
{
    const IniFile ini = AppIniFile();
    NetworkLimits limits;
    limits.ConnectTimeout = std::chrono::milliseconds(
        PositiveSetting(ini, "ConnectTimeoutMs", int(limits.ConnectTimeout.count())));
    limits.StallTimeout =
        std::chrono::milliseconds(PositiveSetting(ini, "StallTimeoutMs", int(limits.StallTimeout.count())));
    limits.PageLimitBytes = PositiveSetting(ini, "PageLimitBytes", int(limits.PageLimitBytes));
    return limits;
}
