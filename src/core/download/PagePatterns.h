#pragma once
#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <optional>

// Reading the sites' pages with patterns that no page can make backtrack.
// The sites' own patterns are lazy ("text.*?more text(.*?)end"); written
// here, every lazy gap that ends at fixed text is an atomic group (the first
// place the text occurs is the only one worth trying), "(.*?)\"" becomes
// "([^\"]*+)\"", and (*COMMIT) after an opening ends the search when a block
// that has begun cannot be completed (no later block could be either).
// Safe to call from any thread.

// Compiled case-insensitive with "." matching line breaks, under the
// engine's match limit (its default, written out so that it stays): a page
// that still takes too many steps counts as one the engine gave up on.
QRegularExpression PagePattern(const QString& pattern);

enum class PageScan { Complete, EngineGaveUp };

// Hands the successive non-overlapping matches from offset on to
// take(match), which returns false to stop early.
template <typename Take>
PageScan ForEachPageMatch(const QRegularExpression& pattern, const QString& text, Take take, qsizetype offset = 0)
{
    // The text's encoding is checked once, on the first match.
    auto options = QRegularExpression::NoMatchOption;
    for (;;) {
        const QRegularExpressionMatch match = pattern.match(text, offset, QRegularExpression::NormalMatch, options);
        if (!match.isValid())
            return PageScan::EngineGaveUp;
        if (!match.hasMatch() || !take(match))
            return PageScan::Complete;
        offset = std::max(match.capturedEnd(), offset + 1);
        options = QRegularExpression::DontCheckSubjectStringMatchOption;
    }
}

// The body as text (UTF-8; invalid bytes become U+FFFD, NULs stay) with
// every HTML comment removed; nothing when the engine gave up.
std::optional<QString> PageTextWithoutComments(const QByteArray& body);

// Text taken from a page as the user reads it: the character references
// &lt; &gt; &amp; &quot; &apos; and &#N; / &#xH; become their characters;
// anything else stays as written.
QString PlainPageText(const QString& html);
