#include "core/download/PagePatterns.h"

QRegularExpression PagePattern(const QString& pattern)
{
    QRegularExpression compiled(QStringLiteral("(*LIMIT_MATCH=10000000)") + pattern,
                                QRegularExpression::CaseInsensitiveOption
                                    | QRegularExpression::DotMatchesEverythingOption);
    compiled.optimize();
    return compiled;
}

std::optional<QString> PageTextWithoutComments(const QByteArray& body)
{
    static const QRegularExpression comment = PagePattern(QStringLiteral("<!--(*COMMIT)(?>.*?-->)"));
    const QString page = QString::fromUtf8(body);
    QString text;
    qsizetype kept = 0;
    const PageScan scan = ForEachPageMatch(comment, page, [&](const QRegularExpressionMatch& match) {
        text += QStringView(page).sliced(kept, match.capturedStart() - kept);
        kept = match.capturedEnd();
        return true;
    });
    if (scan == PageScan::EngineGaveUp)
        return std::nullopt;
    if (kept == 0)
        return page;
    text += QStringView(page).sliced(kept);
    return text;
}
