#pragma once
// A temporary home with the program's folders, and the fake video site
// serving one watch page whose video is a small clip made for the test.
#include "core/app/DataFolder.h"
#include "support/FakeSite.h"
#include "support/FakeVideoPages.h"
#include "support/MediaClips.h"
#include "support/TempEnvironment.h"
#include "support/TestBytes.h"

struct OneVideoSite {
    explicit OneVideoSite(const QString& videoId)
    {
        EnsureProgramFolderLayout();
        const QString clip = env.Root() + "clip.mkv";
        clipMade = MakeTestClip(clip);
        if (clipMade)
            FakeVideoPages::AddYouTubeVideo(site, videoId, "tok1", ReadFileBytes(clip));
    }

    TempEnvironment env;
    FakeSite site;
    FakeSiteRouting routing{site};
    bool clipMade = false;
};
