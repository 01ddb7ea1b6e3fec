#pragma once
#include "core/download/HttpClient.h"
#include "core/upload/UploadParameter.h"

#include <QString>

// The exchanges with the video-sharing site's account pages, made the way a
// browser makes them. Every operation takes a client attached to the
// session's cookie store (the session is that store: signed in while it
// holds "LOGIN_INFO"; a client without a store never counts as signed in),
// runs on the caller's thread and blocks until done.
// Failures come back as false or an empty text, never as exceptions; none of
// them logs, and no password reaches an error text. Another thread may abort
// a post with client.Disconnect(); the aborted post then fails like any other.

// Posts the sign-in form; true when the session now holds "LOGIN_INFO".
bool SignIn(HttpClient& client, const QString& userName, const QString& password);
// Confirms the birth date for the watch page's video; true when the session
// now holds "IS_ADULT". An address without a video id sends nothing.
bool ConfirmBirthDate(HttpClient& client, const QString& videoPageAddress);
// Uploads params.VideoFile (streamed from disk) and, when the site names the
// new video, saves its information. True when the site answered 303.
bool UploadVideo(HttpClient& client, const RYoutubeUploadParameter& params);
// Posts the information form of params.VideoId; true on status 200.
bool SaveVideoInfo(HttpClient& client, const RYoutubeUploadParameter& params);
// Asks the site to delete the videos (ids joined by "%2C"); always true.
bool DeleteVideo(HttpClient& client, const QString& videoIds, const QString& sessionToken);
// Changes the signed-in account's password; true on status 200.
bool ChangePassword(HttpClient& client, const QString& userName, const QString& oldPassword,
                    const QString& newPassword);

// Reads the page with a new client on the same cookie store and returns the
// first group of the index-th match (from 0) of the pattern, with HTML
// comments removed first; empty when the page is empty or has fewer matches.
// Patterns match without regard to case, "." matching line breaks.
QString ReadPageToken(const HttpClient& client, const QString& address, const QString& pattern, int index);
