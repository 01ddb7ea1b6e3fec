/*
 * Reads host names from the Hosts section of the INI file, falls back to built-in defaults, and
 * builds plain http addresses on the maker's host.
 */
#include "core/app/SiteHosts.h"

#include "core/app/IniFile.h"

QString SiteHost(const QString& name, const QString& defaultHost)
{
    // Because of the trim, a blank or whitespace-only entry also falls back to the default.
    const QString host = AppIniFile().ReadString("Hosts", name, QString()).trimmed();
    return host.isEmpty() ? defaultHost : host;
}

QString MakerHost()
{
    return SiteHost("Maker", "www.kestrix.com");
}

QString MakerAddress(const QString& path)
{
    return "http://" + MakerHost() + path;
}

QString MakerProductPage() { return MakerAddress("/products/multimedia/kestrix-clipfolio/"); }
