#pragma once
#include <QString>

// File names proposed for videos found on the sites (search results, the
// account's own videos). Each result is one plain file name: it never holds
// "/" and is never "." or "..", so it stays inside the chosen folder.

// A site video by its title: the trimmed title with line breaks, spaces and
// the characters | " ? * < > : / \ turned into "_", plus ".flv"; an empty
// title gives "yt_" + id + ".flv".
QString TitleFileName(const QString& title, const QString& id);

// A file address: the text after its last "/" (an empty or dot-only tail
// gives "video").
QString AddressFileName(const QString& address);

// The extension of a file name with its dot (".flv"), or empty.
QString FileNameExtension(const QString& name);
