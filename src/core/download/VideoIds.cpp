#include "core/download/VideoIds.h"

#include "core/download/VideoSites.h"

#include <QRegularExpression>

namespace {
// "http" + head + domain + tail, matched without regard to case and with "."
// matching line breaks; the first capture of the first match.
QString FirstCapture(const QString& address, const QString& head, const QString& domain, const QString& tail)
{
    const QRegularExpression pattern("http" + head + domain + tail, QRegularExpression::CaseInsensitiveOption
                                         | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(address);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The Google pattern leaves the dot before the top-level part unescaped, so
// it matches any character there.
QString DomainWithLooseLastDot(const QString& domain)
{
    const int dot = domain.lastIndexOf('.');
    if (dot < 0)
        return QRegularExpression::escape(domain);
    return QRegularExpression::escape(domain.left(dot)) + "." + QRegularExpression::escape(domain.mid(dot + 1));
}
} // namespace

QString YouTubeVideoId(const QString& address)
{
    const QString domain = QRegularExpression::escape(YouTubeDomain());
    const QString id = FirstCapture(address, R"(.*?\.)", domain, R"(\s*[\\\/]\s*watch\?\s*v\s*=\s*(\w+))");
    return !id.isEmpty() ? id : FirstCapture(address, R"(.*?\.)", domain, R"(\s*[\\\/]\s*v\s*[\\\/]\s*(\w+))");
}

QString GoogleDocId(const QString& address)
{
    return FirstCapture(address, R"(.*\.)", DomainWithLooseLastDot(GoogleDomain()),
                        R"(\s*[\\\/]\s*videoplay\?\s*docid\s*=\s*(\w+))");
}

QString YahooVideoId(const QString& address)
{
    return FirstCapture(address, R"(.*?\.)", QRegularExpression::escape(YahooDomain()),
                        R"(\s*[\\\/]\s*watch\s*[\\\/]\w+\s*[\\\/]\s*(\w+))");
}

QString FileNameFromAddress(const QString& address)
{
    QString name = address.trimmed();
    for (const QChar c : QStringLiteral("|\"?*<>: "))
        name.replace(c, '_');
    name.replace('\\', '/');
    name = name.mid(name.lastIndexOf('/') + 1);
    return name == "." || name == ".." ? QString() : name;
}
