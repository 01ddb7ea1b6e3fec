/*
 * Registers routes on a FakeSite that imitate the pages address resolution reads, so that each
 * page leads to the next by the addresses it contains. A YouTube watch page carries the id and
 * token; the matching get_video target redirects to a file on kFileHost. A Google Video page names
 * a YouTube watch page in escaped form. A Yahoo watch page is followed by a chain of playlists
 * addressed by step number, ending in one that names the file on kFileHost, which AddVideoFile
 * serves. All routes are exact GET targets, so the ids and query order written here must match
 * what a client requests.
 */
#include "support/FakeVideoPages.h"

#include "core/download/VideoSites.h"

namespace FakeVideoPages {
namespace {
// Every playlist in a chain shares this path; steps differ only in their query.
const QString kPlaylistPath = "/up/yep/process/getPlaylistFOP.php";

QString GoogleVideoHost()
{
    return "video." + GoogleDomain();
}

QString YahooVideoHost()
{
    return "video." + YahooDomain();
}

QByteArray YahooNextPlaylist(const QString& next)
{
    QString escaped = next;
    // The next address sits inside XML text, so a raw "&" (as in "...?node_id=2000&step=1") would
    // make the playlist malformed.
    escaped.replace("&", "&amp;");
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PLAYLIST>\n"
            "  <SEQUENCE-ITEM TYPE=\"CONTENT_URL\"><NEXT>" + escaped + "</NEXT></SEQUENCE-ITEM>\n"
            "</PLAYLIST>\n").toUtf8();
}

QByteArray YahooStreamPlaylist(const QString& id)
{
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PLAYLIST>\n"
            "  <SEQUENCE-ITEM TYPE=\"AD\"><STREAM APP=\"http://ads.video.example\" FULLPATH=\"/ad.flv\"/></SEQUENCE-ITEM>\n"
            "  <SEQUENCE-ITEM TYPE=\"S_STREAM\">\n"
            "    <STREAM APP=\"http://" + kFileHost + "\" FULLPATH=\"/" + id + ".flv\"/>\n"
            "  </SEQUENCE-ITEM>\n"
            "</PLAYLIST>\n").toUtf8();
}
} // namespace

QString FileAddress(const QString& name)
{
    return "http://" + kFileHost + "/" + name;
}

void AddVideoFile(FakeSite& site, const QString& name, const QByteArray& content)
{
    site.Page(kFileHost, "/" + name, content, "video/x-flv");
}

QByteArray YouTubeWatchPage(const QString& id, const QString& token)
{
    // A null token leaves the "t" value out entirely, while an empty but non-null token still
    // writes "t": "".
    const QString tokenValue = token.isNull() ? QString() : ", \"t\": \"" + token + "\"";
    return ("<html><head><title>" + id + " - YouTube</title></head><body>\n"
            "<div id=\"watch-player-div\">Loading...</div>\n"
            "<script type=\"text/javascript\">\n"
            "  var swfArgs = {\"BASE_YT_URL\": \"http://" + YouTubeHost() + "/\", \"video_id\": \"" + id + "\", \"l\": 63"
            + tokenValue + ", \"sk\": \"demo\"};\n"
            "</script>\n</body></html>\n").toUtf8();
}

void AddYouTubeVideo(FakeSite& site, const QString& id, const QString& token, const QByteArray& content)
{
    site.Page(YouTubeHost(), "/watch?v=" + id, YouTubeWatchPage(id, token));
    site.Redirect(YouTubeHost(), "/get_video?video_id=" + id + "&t=" + token, FileAddress(id + ".flv"), 303);
    AddVideoFile(site, id + ".flv", content);
}

void AddYouTubeVideoWithoutToken(FakeSite& site, const QString& id)
{
    // Only the watch page is added: no get_video route and no file, so following it further gets
    // 404.
    site.Page(YouTubeHost(), "/watch?v=" + id, YouTubeWatchPage(id, QString()));
}

void AddGoogleVideoPage(FakeSite& site, const QString& docId, const QString& youTubeId)
{
    // The doubled backslash puts a literal \x3d into the page, so the YouTube address must be
    // unescaped before it can be requested.
    site.Page(GoogleVideoHost(), "/videoplay?docid=" + docId,
              ("<html><body><div id=\"player\"></div>\n<script>\n"
               "  var related = 'http://" + YouTubeHost() + "/watch?v\\x3d" + youTubeId + "';\n"
               "</script>\n</body></html>\n").toUtf8());
}

QString YahooPlaylistTarget(const QString& id, int step)
{
    // Step 0 carries no step parameter: ("2000", 0) gives "...getPlaylistFOP.php?node_id=2000",
    // ("2000", 1) adds "&step=1".
    return kPlaylistPath + "?node_id=" + id + (step > 0 ? QString("&step=%1").arg(step) : QString());
}

void AddYahooVideo(FakeSite& site, const QString& number, const QString& id, const QByteArray& content, int hops)
{
    site.Page(YahooVideoHost(), "/watch/" + number + "/" + id,
              ("<html><head><title>Yahoo! Video</title></head><body><div id=\"ypl\">" + id
               + "</div></body></html>\n").toUtf8());
    // Playlist k names playlist k+1; with hops = 1, step 0 points to step 1, which holds the
    // stream. With hops = 0 the loop adds nothing and step 0 holds the stream.
    for (int step = 0; step < hops; ++step)
        site.Page(YahooPlaylistHost(), YahooPlaylistTarget(id, step),
                  YahooNextPlaylist("http://" + YahooPlaylistHost() + YahooPlaylistTarget(id, step + 1)), "text/xml");
    site.Page(YahooPlaylistHost(), YahooPlaylistTarget(id, hops), YahooStreamPlaylist(id), "text/xml");
    AddVideoFile(site, id + ".flv", content);
}

void AddSelfNamingYahooPlaylist(FakeSite& site, const QString& id)
{
    // The NEXT address equals this playlist's own target, so a reader following NEXT receives the
    // same playlist every time.
    site.Page(YahooPlaylistHost(), YahooPlaylistTarget(id, 0),
              YahooNextPlaylist("http://" + YahooPlaylistHost() + YahooPlaylistTarget(id, 0)), "text/xml");
}

QString YouTubeEmbedCode(const QString& id)
{
    // The id is followed directly by "&hl=en&fs=1" without a "?", so a reader must end the id at
    // the first "&".
    const QString player = "http://" + YouTubeHost() + "/v/" + id + "&hl=en&fs=1";
    return "<object width=\"425\" height=\"344\"><param name=\"movie\" value=\"" + player
        + "\"></param><param name=\"allowFullScreen\" value=\"true\"></param><embed src=\"" + player
        + "\" type=\"application/x-shockwave-flash\" width=\"425\" height=\"344\"></embed></object>";
}

QString YahooEmbedCode(const QString& id)
{
    const QString player = "http://" + YahooVideoHost() + "/player.swf";
    // The id appears only in the flashVars value "id=ID&lang=en-us"; the player address itself
    // carries no id.
    return "<object width=\"512\" height=\"322\"><param name=\"flashVars\" value=\"id=" + id
        + "&lang=en-us\" /><param name=\"movie\" value=\"" + player + "\" /><embed src=\"" + player
        + "\" type=\"application/x-shockwave-flash\" width=\"512\" height=\"322\"></embed></object>";
}

void AddDemonstrationVideos(FakeSite& site, const QByteArray& content)
{
    // The Google page points at demoClip01, whose YouTube routes the line before adds; the Yahoo
    // video uses one hop, so its chain has two playlists.
    AddYouTubeVideo(site, "demoClip01", "demoToken", content);
    AddGoogleVideoPage(site, "1234567890", "demoClip01");
    AddYahooVideo(site, "1000", "2000", content, 1);
}

QStringList DemonstrationAddresses()
{
    // These must match the ids used in AddDemonstrationVideos; changing one without the other
    // leaves addresses that answer 404.
    return {"http://" + YouTubeHost() + "/watch?v=demoClip01",
            "http://" + GoogleVideoHost() + "/videoplay?docid=1234567890",
            "http://" + YahooVideoHost() + "/watch/1000/2000"};
}

} // namespace FakeVideoPages
