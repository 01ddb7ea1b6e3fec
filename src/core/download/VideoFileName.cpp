/*
 * Makes file names from video titles and addresses by replacing or dropping characters, and splits
 * off an extension.
 */
#include "core/download/VideoFileName.h"

namespace {
bool IsForbidden(QChar c)
{
    // For example, the title "a b?" becomes "a_b_.flv".
    static const QString kForbidden = QStringLiteral("\n\r|\"?*<>:/\\ ");
    return kForbidden.contains(c) || c.unicode() == 0;
}

// "." and ".." would name a folder rather than a file.
QString OneFileName(QString name, const QString& fallback)
{
    name.remove(QChar(0));
    if (name.isEmpty() || name == "." || name == "..")
        return fallback;
    return name;
}
} // namespace

QString TitleFileName(const QString& title, const QString& id)
{
    QString name = title.trimmed();
    if (name.isEmpty())
        return "yt_" + QString(id).replace('/', '_') + ".flv";
    for (QChar& c : name)
        if (IsForbidden(c))
            c = '_';
    return name + ".flv";
}

QString AddressFileName(const QString& address)
{
    // With no "/", lastIndexOf gives -1, so the whole address is the tail.
    const QString tail = address.mid(address.lastIndexOf('/') + 1);
    return OneFileName(tail, "video");
}

QString FileNameExtension(const QString& name)
{
    // Only the last dot counts: "clip.part.flv" gives ".flv" and "clip" gives an empty text.
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot);
}
