/*
 * Tells whether a file name's extension is in one of five fixed extension lists, chosen by index.
 * The extension runs from the last dot and has only ASCII letters lowercased. It must equal a list
 * entry exactly. An extension can belong to more than one list; for example, ".mp4" is in lists 2
 * and 3.
 */
#include "core/duplicates/FileGroups.h"

#include <array>
#include <initializer_list>

namespace {
using ExtensionList = std::initializer_list<const char*>;

// The lists are part of the program; ".rft" and ".tiif" are kept as they have
// always been spelled.
const std::array<ExtensionList, 5> kGroups = {{
    {".doc", ".dot", ".log", ".ppa", ".pps", ".ppt", ".pot", ".rft", ".txt", ".wri"},
    {".bmp", ".emf", ".gif", ".jp2", ".jpx", ".jpk", ".j2k", ".jpc", ".j2c", ".jpg",
     ".jpeg", ".jpe", ".jif", ".jfif", ".thm", ".pcx", ".dcx", ".pic", ".png", ".psd",
     ".sgi", ".tga", ".tif", ".tiif", ".wbm", ".wbmp", ".wmf", ".x3f"},
    {".aa", ".aac", ".aif", ".au", ".cda", ".mid", ".midi", ".rmi", ".mpl", ".mp2", ".mp3",
     ".mp3pro", ".mpa", ".m4a", ".mp4", ".mp+", ".mpc", ".ra", ".tta", ".wav", ".wma", ".ogg"},
    {".avi", ".vob", ".ifo", ".flv", ".ivf", ".mpg", ".mpeg", ".mpe", ".m1v", ".m2v",
     ".mpv2", ".mp2v", ".asf", ".ts", ".tp", ".tpr", ".pva", ".pss", ".mp4", ".m4v",
     ".m4p", ".m4b", ".3gp", ".3gpp", ".3g2", ".3gp2", ".mov", ".qt", ".amr", ".rm",
     ".ram", ".rmvb", ".rpm", ".wmv", ".wmp", ".wm"},
    {".sys", ".ocx", ".drv", ".dll"},
}};

QString Extension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf('.');
    // A dot before the last slash belongs to a folder, so there is no extension. For example,
    // "a.b/c" gives none and "C.TXT" gives ".txt".
    if (dot < 0 || fileName.indexOf('/', dot) >= 0)
        return {};
    QString ext = fileName.mid(dot);
    // Only A to Z are lowered, so the result does not depend on the locale.
    for (QChar& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return ext;
}
} // namespace

bool InFileGroup(int group, const QString& fileName)
{
    // An index outside the lists, or a name without an extension, matches no group.
    if (group < 0 || group >= int(kGroups.size()))
        return false;
    const QString ext = Extension(fileName);
    if (ext.isEmpty())
        return false;
    for (const char* entry : kGroups[group])
        if (ext == QLatin1String(entry))
            return true;
    return false;
}
