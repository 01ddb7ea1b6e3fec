#include "core/download/VideoAddress.h"

#include "core/download/FetchUrl.h"
#include "core/download/VideoSites.h"

#include <QXmlStreamReader>

#include <optional>

namespace {
// Fetches of one playlist chain, so that playlists pointing at each other end.
constexpr int kMaxPlaylistSteps = 16;

// A page as text up to its first zero byte; empty when the fetch failed.
QString FetchText(HttpClient* client, const QString& address)
{
    MemorySink body;
    if (!FetchUrl(client, address, body, true))
        return {};
    QByteArray data = body.TakeData();
    const qsizetype zero = data.indexOf('\0');
    if (zero >= 0)
        data.truncate(zero);
    return QString::fromUtf8(data);
}

// The text between the first marker and the next `end` after it; nothing
// when either is missing.
std::optional<QString> ValueAfter(const QString& text, const QString& marker, QChar end)
{
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    const qsizetype from = at + marker.size();
    const qsizetype to = text.indexOf(end, from);
    if (to < 0)
        return std::nullopt;
    return text.mid(from, to - from);
}

void ReplaceFirst(QString& text, const QString& before, const QString& after)
{
    const qsizetype at = text.indexOf(before);
    if (at >= 0)
        text.replace(at, before.size(), after);
}

// The embedded player's parameter: value="http://HOST/v/ID&..." gives the
// watch page http://HOST/watch?v=ID.
QString FromYouTubeEmbedCode(HttpClient* client, const QString& code)
{
    const qsizetype at = code.indexOf("value=\"http://" + YouTubeHost(), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype start = at + qsizetype(sizeof("value=\"") - 1);
    qsizetype end = code.indexOf('&', start);
    if (end < 0)
        end = code.indexOf('"', start); // no parameters: up to the end of the value
    QString watch = code.mid(start, end < 0 ? -1 : end - start);
    ReplaceFirst(watch, "/v/", "/watch?v=");
    return YouTubeFileAddress(client, watch);
}

// The player's flash variables: id=IDENTIFIER&...
QString FromYahooEmbedCode(const QString& code)
{
    const std::optional<QString> id = ValueAfter(code, "id=", '&');
    return id ? YahooPlaylistAddress("node_id=" + *id) : QString();
}

// A Google Video page embeds the YouTube watch address in script text with
// "=" written as "\x3d".
QString FromGoogleVideoPage(const QString& address)
{
    const QString page = FetchText(nullptr, address);
    const QString marker = "http://" + YouTubeHost() + "/watch?v\\x3d";
    const qsizetype at = page.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype end = page.indexOf('\'', at + marker.size());
    if (end < 0)
        return {};
    QString watch = page.mid(at, end - at);
    ReplaceFirst(watch, "?v\\x3d", "?v=");
    return YouTubeFileAddress(nullptr, watch);
}

// .../watch/NUMBER/IDENTIFIER[/...]: the identifier names the playlist.
QString FromYahooVideoPage(const QString& address, const QString& lower)
{
    if (address.trimmed().isEmpty())
        return {};
    QString id;
    const qsizetype watch = lower.contains("<object") ? -1 : lower.indexOf("/watch/");
    const qsizetype slash = watch < 0 ? -1 : lower.indexOf('/', watch + qsizetype(sizeof("/watch/") - 1));
    if (slash >= 0) {
        const qsizetype next = lower.indexOf('/', slash + 1);
        id = lower.mid(slash + 1, next < 0 ? -1 : next - slash - 1);
    }
    return YahooPlaylistAddress("node_id=" + id);
}

// What one playlist document says: a stream address, or the address of a
// further playlist.
struct Playlist {
    std::optional<QString> Stream; // set when there is an "S_STREAM" item
    QString Next;
};

// The first "SEQUENCE-ITEM" of type "S_STREAM" (its "STREAM" child's APP and
// FULLPATH) and the first of type "CONTENT_URL" (its "NEXT" child's text);
// nothing when the document is not well-formed XML.
std::optional<Playlist> ReadPlaylist(const QString& xml)
{
    enum class Item { None, Stream, Content };
    Playlist playlist;
    bool contentSeen = false, streamChildSeen = false, nextSeen = false;
    Item inside = Item::None;
    int depth = 0, itemDepth = 0;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth-- == itemDepth)
                inside = Item::None;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == u"SEQUENCE-ITEM" && inside == Item::None) {
            const auto type = attributes.value("TYPE");
            if (type == u"S_STREAM" && !playlist.Stream) {
                playlist.Stream = QString();
                inside = Item::Stream;
            } else if (type == u"CONTENT_URL" && !contentSeen) {
                contentSeen = true;
                inside = Item::Content;
            }
            itemDepth = depth;
        } else if (inside == Item::Stream && depth == itemDepth + 1 && reader.name() == u"STREAM" && !streamChildSeen) {
            streamChildSeen = true;
            playlist.Stream = attributes.value("APP").toString() + attributes.value("FULLPATH").toString();
        } else if (inside == Item::Content && depth == itemDepth + 1 && reader.name() == u"NEXT" && !nextSeen) {
            nextSeen = true;
            playlist.Next = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            --depth; // the end of NEXT was read with its text
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return playlist;
}

QString StreamOfPlaylistChain(const QString& address, int stepsLeft)
{
    const QString xml = FetchText(nullptr, address);
    const std::optional<Playlist> playlist = xml.isEmpty() ? std::nullopt : ReadPlaylist(xml);
    if (!playlist)
        return {};
    if (playlist->Stream)
        return *playlist->Stream;
    if (playlist->Next.isEmpty() || stepsLeft <= 1)
        return {};
    return StreamOfPlaylistChain(playlist->Next, stepsLeft - 1);
}
} // namespace

QString YouTubeFileAddress(HttpClient* client, const QString& watchAddress)
{
    const QString page = FetchText(client, watchAddress);
    const std::optional<QString> token = ValueAfter(page, R"("t": ")", '"');
    const std::optional<QString> id = ValueAfter(page, R"("video_id": ")", '"');
    if (!token || !id)
        return {};
    return "http://" + YouTubeHost() + "/get_video?video_id=" + *id + "&t=" + *token;
}

QString YahooPlaylistAddress(const QString& query)
{
    return StreamOfPlaylistChain("http://" + YahooPlaylistHost() + "/up/yep/process/getPlaylistFOP.php?" + query,
                                 kMaxPlaylistSteps);
}

QString ResolveVideoAddress(HttpClient* client, const QString& address)
{
    const QString lower = address.toLower();
    if (lower.contains("<object") && lower.contains("/object>")) {
        QString result;
        if (lower.contains(YouTubeDomain()))
            result = FromYouTubeEmbedCode(client, address);
        if (lower.contains(YahooDomain()))
            result = FromYahooEmbedCode(address);
        return result;
    }
    if (lower.contains(GoogleDomain()))
        return FromGoogleVideoPage(address);
    if (lower.contains(YouTubeDomain()))
        return YouTubeFileAddress(client, address);
    if (lower.contains(YahooDomain()))
        return FromYahooVideoPage(address, lower);
    return address;
}
