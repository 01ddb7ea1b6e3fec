#pragma once
#include <QString>

// Recognisers of video page addresses. Letter case and white space around
// the separators do not matter, and "\" may stand for "/". Each returns the
// identifier, or an empty text when the address has none.
QString YouTubeVideoId(const QString& address); // .../watch?v=ID or .../v/ID
QString GoogleDocId(const QString& address);    // .../videoplay?docid=ID
QString YahooVideoId(const QString& address);   // .../watch/NUMBER/ID

// A file name made from the last part of an address, with the characters
// that cannot stand in a file name replaced by "_". It is always one plain
// name: "/" and "\" both end a part, and "." or ".." give an empty name, as
// does an address ending in a separator.
QString FileNameFromAddress(const QString& address);
