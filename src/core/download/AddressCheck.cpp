/*
 * Advises on an address for the add task dialog. Recognised video site pages get a site prefix,
 * their id and a ".flv" name, and may always be converted. Any other address is judged by the
 * extension of the file name it yields, and only a fixed set of video extensions may be converted.
 */
#include "core/download/AddressCheck.h"

#include "core/download/VideoIds.h"

#include <QStringList>

namespace {
// Extensions of direct file addresses worth converting.
bool IsConvertibleDownloadExt(const QString& upperExt)
{
    // Each entry keeps its dot and is upper case, so callers must upper-case the extension first;
    // ".mp4" and ".Mp4" then both match.
    static const QStringList exts = {".AVI", ".MP4", ".MPG", ".RMVB", ".RM",  ".ASF",
                                     ".MPEG", ".FLV", ".OGG", ".MOV", ".WMV"};
    return exts.contains(upperExt);
}

AddressCheck VideoSitePage(const QString& prefix, const QString& id, const QString& verdict)
{
    AddressCheck check;
    check.Verdict = verdict;
    check.ConvertEnabled = true;
    // For example, prefix "yt_" and id "abc" give "yt_abc.flv".
    check.FileName = prefix + id + ".flv";
    check.DownloadExt = ".flv";
    return check;
}

QString ExtensionOf(const QString& fileName)
{
    const int dot = fileName.lastIndexOf('.');
    // The dot is kept and only the last one counts: "a.b.mp4" gives ".mp4", and a name with no dot
    // gives an empty extension.
    return dot < 0 ? QString() : fileName.mid(dot);
}
} // namespace

AddressCheck CheckVideoAddress(const QString& address)
{
    // Sites are tried in this order and the first id found wins; only this first site offers the
    // account group.
    if (const QString id = YouTubeVideoId(address); !id.isEmpty()) {
        AddressCheck check = VideoSitePage("yt_", id, "This video file is from YouTube");
        check.ShowAccount = true;
        return check;
    }
    if (const QString id = GoogleDocId(address); !id.isEmpty())
        return VideoSitePage("gl_", id, "This video file is from google");
    if (const QString id = YahooVideoId(address); !id.isEmpty())
        return VideoSitePage("yh_", id, "This video file is from yahoo");

    AddressCheck check;
    check.FileName = FileNameFromAddress(address);
    // With no file name the defaults stand: verdict "...", no conversion and no extension.
    if (check.FileName.isEmpty())
        return check;
    const QString ext = ExtensionOf(check.FileName);
    check.DownloadExt = ext.toLower();
    check.ConvertEnabled = IsConvertibleDownloadExt(ext.toUpper());
    check.Verdict = check.ConvertEnabled ? "This video file is from other site" : "Please specify a correct video URL";
    return check;
}
