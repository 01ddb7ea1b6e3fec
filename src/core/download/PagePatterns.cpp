/*
 * Compiles the site patterns under a match limit, strips HTML comments with one shared pattern
 * compiled once, and decodes character references by a plain scan.
 */
#include "core/download/PagePatterns.h"

QRegularExpression PagePattern(const QString& pattern)
{
    // The limit is a prefix of the pattern text, so it travels with the pattern. Going past it
    // makes the match invalid, which ForEachPageMatch reports as EngineGaveUp.
    QRegularExpression compiled(QStringLiteral("(*LIMIT_MATCH=10000000)") + pattern,
                                QRegularExpression::CaseInsensitiveOption
                                    | QRegularExpression::DotMatchesEverythingOption);
    compiled.optimize();
    return compiled;
}

std::optional<QString> PageTextWithoutComments(const QByteArray& body)
{
    // (*COMMIT) after "<!--" means an opened comment with no "-->" ends the scan with no match, so
    // the page from that "<!--" on is kept as text.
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

QString PlainPageText(const QString& html)
{
    static const std::pair<QLatin1String, QChar> kNamed[] = {
        {QLatin1String("lt"), '<'},   {QLatin1String("gt"), '>'},    {QLatin1String("amp"), '&'},
        {QLatin1String("quot"), '"'}, {QLatin1String("apos"), '\''},
    };
    constexpr qsizetype kLongestReference = 10;
    QString text;
    qsizetype kept = 0;
    // After a decoded reference, amp moves to its semicolon. So "&amp;lt;" gives "&lt;" and the
    // result is not decoded a second time.
    for (qsizetype amp = html.indexOf('&'); amp >= 0; amp = html.indexOf('&', amp + 1)) {
        const qsizetype semicolon = html.indexOf(';', amp + 1);
        // When no ";" follows this "&", none follows any later "&" either.
        if (semicolon < 0)
            break;
        // Only names of up to nine characters are tried. "&#x10FFFF;" fits, with 9 between "&" and
        // ";"; longer runs stay as written.
        if (semicolon - amp > kLongestReference)
            continue;
        const QStringView name = QStringView(html).sliced(amp + 1, semicolon - amp - 1);
        std::optional<char32_t> decoded;
        if (name.startsWith('#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            const uint code = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Zero, values past U+10FFFF and surrogate values stay as written.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
                decoded = char32_t(code);
        } else {
            for (const auto& [entity, character] : kNamed)
                if (name == entity)
                    decoded = character.unicode();
        }
        if (!decoded)
            continue;
        text += QStringView(html).sliced(kept, amp - kept);
        text += QString::fromUcs4(&*decoded, 1);
        kept = semicolon + 1;
        amp = semicolon;
    }
    if (kept == 0)
        return html;
    text += QStringView(html).sliced(kept);
    return text;
}
