#pragma once
#include "support/FakeSite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The pages of the three video sites that address resolution reads, served
// by a FakeSite under the sites' default host names (reach them with
// FakeSiteRouting). Video files are served from the file host below.
namespace FakeVideoPages {

// Host of the video files the pages lead to.
inline const QString kFileHost = "files.video.example";

// http://kFileHost/ + name.
QString FileAddress(const QString& name);
// A video file at http://kFileHost/ + name.
void AddVideoFile(FakeSite& site, const QString& name, const QByteArray& content);

// A YouTube watch page (/watch?v=ID) with the "video_id" and "t" values, and
// /get_video?video_id=ID&t=TOKEN answering 303 with the file ID.flv.
void AddYouTubeVideo(FakeSite& site, const QString& id, const QString& token, const QByteArray& content);
// The same watch page without the "t" value.
void AddYouTubeVideoWithoutToken(FakeSite& site, const QString& id);
QByteArray YouTubeWatchPage(const QString& id, const QString& token);

// A Google Video page (/videoplay?docid=DOC) whose script names the YouTube
// watch page of youTubeId, with "=" escaped as "\x3d".
void AddGoogleVideoPage(FakeSite& site, const QString& docId, const QString& youTubeId);

// A Yahoo Video watch page (/watch/NUMBER/ID) and the playlist chain of ID:
// `hops` playlists that only name the next one, then one with the stream of
// the file ID.flv.
void AddYahooVideo(FakeSite& site, const QString& number, const QString& id, const QByteArray& content,
                   int hops = 0);
// The playlist service's address for a node identifier and chain step.
QString YahooPlaylistTarget(const QString& id, int step);
// A playlist for the node that names itself as the next playlist, forever.
void AddSelfNamingYahooPlaylist(FakeSite& site, const QString& id);

// Embed code of the sites' players, as copied from their pages.
QString YouTubeEmbedCode(const QString& id);
QString YahooEmbedCode(const QString& id);

// All of the above for a few demonstration videos whose files have the
// given content: what the standalone fake site serves.
void AddDemonstrationVideos(FakeSite& site, const QByteArray& content);
// The page addresses of those videos.
QStringList DemonstrationAddresses();

} // namespace FakeVideoPages
