/*
 * Builds the record every upload and information save starts from, filling in the form defaults.
 * Identity, spare and text fields stay empty.
 */
#include "core/upload/UploadParameter.h"

#include "core/upload/AccountSecrets.h"

RYoutubeUploadParameter DefaultUploadParameter()
{
    RYoutubeUploadParameter p;
    p.SubmitCommand = "myvideo_submit";
    p.Language = "EN";
    p.Privacy = "public";
    p.DateDay = "0";
    p.DateYear = "0";
    p.DateMonth = "0";
    p.AllowComments = "Yes";
    p.AllowCommentRatings = "Yes";
    p.AllowResponses = "Kinda";
    p.AllowEmbedding = "Yes";
    p.AllowRatings = "Yes";
    p.AllowSyndication = "Yes";
    p.Spare25 = "0";
    // Taken from DefaultSessionToken on each call.
    p.SessionToken = DefaultSessionToken();
    return p;
}
