/*
 * Adds the three account links to a group, stacked 26 pixels apart from y = 24, each opening the
 * site address built from its path.
 */
#include "ui/upload/AccountLinks.h"

#include "core/upload/AccountSite.h"
#include "ui/app/ShellActions.h"
#include "ui/app/TextLink.h"

#include <utility>

void AddAccountLinks(QWidget* group, int x)
{
    const std::pair<const char*, const char*> links[] = {
        {"Create your youtube account", "/signup?next=/index"},
        {"Forgot username", "/forgot_username?next=/index"},
        {"Forgot password", "/forgot?next=/index"},
    };
    // Worked: the links sit at y = 24, 50 and 76, each 18 high.
    int y = 24;
    for (const auto& [text, path] : links) {
        auto* link = new TextLink(text, group);
        link->setStyleSheet("color: #1c2c40; background: transparent;");
        link->setGeometry(x, y, 200, 18);
        // Built once per link and captured by value, so each click handler keeps its own address.
        const QString address = AccountSiteAddress(path);
        QObject::connect(link, &TextLink::Clicked, link, [address] { OpenAddress(address); });
        y += 26;
    }
}
