#include "core/upload/AccountSecrets.h"

#include "core/app/IniFile.h"

namespace {
const char* const kSection = "Security";

// An empty value counts as unset: an empty key constant or token would
// silently weaken every stored password or break every form.
QString SecretSetting(const QString& key, const QString& defaultValue)
{
    const QString value = AppIniFile().ReadString(kSection, key, QString()).trimmed();
    return value.isEmpty() ? defaultValue : value;
}
} // namespace

QString PasswordKeyConstant()
{
    return SecretSetting("PasswordKey", "6874D65F-D2CF-5A69-937B-D42CDD808CAB");
}

QString DefaultSessionToken()
{
    return SecretSetting("SessionToken", "JmvUwVTjFikfYb_KA9fZQEkJwZoJQLKR-5KKSRedbg==");
}

QString BirthDateSessionToken()
{
    return SecretSetting("BirthDateToken", "2sGE0qtOiH1j2w8DeyflLoNOS9DRoeFUAyEDa4Bl5g==");
}
