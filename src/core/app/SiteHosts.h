#pragma once
#include <QString>

// Host names the application talks to. Each is a setting (section "Hosts"
// of the INI file) whose default is the historical host, so an installation
// can point the application elsewhere.
QString SiteHost(const QString& name, const QString& defaultHost);

// The maker's web site: version files, help and product pages.
QString MakerHost();
// "http://" + MakerHost() + path.
QString MakerAddress(const QString& path);
// The product's page on the maker's site.
QString MakerProductPage();
