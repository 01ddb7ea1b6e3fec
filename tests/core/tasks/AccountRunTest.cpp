// Runs of tasks that sign in: downloads with an account and uploads.
#include "RunnerFixture.h"

#include "core/upload/UploadParameter.h"

#include "support/FakeAccountSite.h"
#include "support/FakeVideoPages.h"
#include "support/TestBytes.h"

#include <QFile>
#include <QRegularExpression>

using namespace FakeVideoPages;

namespace {
const QString kUser = "dave";
const QString kPassword = "s3cret&pw";

class AccountRunTest : public RunnerFixture {
protected:
    // Each test starts with this user registered on the fake account site.
    AccountRunTest() { account.AddUser(kUser, kPassword); }

    // Fills an upload task for kUser with the given password and default upload parameters, then
    // adds it to the run.
    TvdwTaskItem* AddUpload(const QString& path, const QString& password)
    {
        auto task = NewTask();
        task->Kind = tkUpload;
        task->UserName = kUser;
        task->Password = password;
        task->UploadParams = DefaultUploadParameter();
        task->UploadParams.Title = "Holiday";
        task->UploadParams.VideoFile = path;
        return Add(std::move(task));
    }
    QString WriteFile(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteFileBytes(path, content));
        return path;
    }
    // Keeps only the "state N" events, in order.
    QStringList States() const { return events.filter(QRegularExpression("^state ")); }

    // Built on the fixture's site, so uploads and sign-ins go to the same fake server.
    FakeAccountSite account{site};
};
} // namespace

TEST_F(AccountRunTest, SignedInDownloadResolvesAndFetchesOnTheSession)
{
    const QByteArray video = PatternBytes(150000);
    AddYouTubeVideo(site, "member1", "tk", video);
    TvdwTaskItem* t = AddDownload("http://www.youtube.com/watch?v=member1", "member1.flv");
    t->UserName = kUser;
    t->Password = kPassword;
    Run();

    EXPECT_EQ(GridState(t), "Finished");
    EXPECT_EQ(States().first(), "state 50");
    // Four lines: sign-in first, save path last.
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[0], "Youtube Logining : dave ...");
    EXPECT_EQ(log[3], "Downloaded video save to:" + t->DownloadFile);
    EXPECT_EQ(ReadFileBytes(t->DownloadFile), video);
    bool watchedSignedIn = false;
    // The loop ends with the result for the last /watch request, which must carry the session
    // cookie.
    for (const RecordedRequest& request : site.Requests())
        if (request.Path == "/watch")
            watchedSignedIn = request.Header("Cookie").contains("LOGIN_INFO");
    EXPECT_TRUE(watchedSignedIn);
}

TEST_F(AccountRunTest, WrongPasswordEndsLoginFailedWithoutResolutionOrConversion)
{
    AddYouTubeVideo(site, "member2", "tk", PatternBytes(1000));
    TvdwTaskItem* t = AddDownload("http://www.youtube.com/watch?v=member2", "member2.flv");
    // Conversion is also asked for, to show that a failed sign-in skips it.
    t->Kind = tkDownload | tkConvert;
    t->ConvertFile = dir.filePath("member2.mp4");
    t->UserName = kUser;
    t->Password = "wrong";
    Run();

    EXPECT_EQ(t->State.load(), tsLoginFailed);
    EXPECT_EQ(GridState(t), "Login Failed");
    EXPECT_EQ(log, QStringList({"Youtube Logining : dave ..."}));
    EXPECT_EQ(States(), QStringList({"state 50", "state 303"}));
    // No watch page was fetched, so resolution never began.
    EXPECT_EQ(site.CountRequests("/watch"), 0);
    EXPECT_FALSE(QFile::exists(t->DownloadFile));
    EXPECT_FALSE(QFile::exists(t->ConvertFile));
}

TEST_F(AccountRunTest, UploadTaskUploadsTheFile)
{
    // Just over 2 MiB, so the upload carries a large body.
    const QByteArray content = PatternBytes(2 * 1024 * 1024 + 3);
    const QString path = WriteFile("holiday.avi", content);
    TvdwTaskItem* t = AddUpload(path, kPassword);
    Run();

    // On failure, the fake site's reasons for refusing are printed.
    EXPECT_EQ(t->State.load(), tsUploaded) << account.Rejections().join('\n').toStdString();
    EXPECT_EQ(GridState(t), "Finished");
    EXPECT_EQ(log, QStringList({"Youtube Logining : dave ...", "File : " + path + " Uploading ...",
                                "File : " + path + " Uploaded."}));
    const QStringList states = States();
    EXPECT_EQ(states.mid(0, 3), QStringList({"state 50", "state 60", "state 70"}));
    EXPECT_EQ(states.last(), "state 80");
    const QList<FakeAccountSite::Video> videos = account.Videos();
    ASSERT_EQ(videos.size(), 1);
    EXPECT_EQ(videos[0].Owner, kUser);
    EXPECT_EQ(videos[0].FileName, "holiday.avi");
    // Compared with EXPECT_TRUE so a failure does not print two megabytes.
    EXPECT_TRUE(videos[0].Content == content);
    EXPECT_EQ(t->ProgressMax.load() > 0, true);
}

TEST_F(AccountRunTest, UploadFailuresAreLoginFailedOrUploadFailed)
{
    const QString path = WriteFile("clip.avi", PatternBytes(1000));
    TvdwTaskItem* wrongPassword = AddUpload(path, "wrong");
    // The password is right, so this task signs in and then fails on the file.
    TvdwTaskItem* missingFile = AddUpload(dir.filePath("missing.avi"), kPassword);
    Run();

    EXPECT_EQ(GridState(wrongPassword), "Login Failed");
    EXPECT_EQ(GridState(missingFile), "Upload Failed");
    // Tasks run in the order they were added; the second one gets as far as "Uploading" before
    // failing.
    EXPECT_EQ(log, QStringList({"Youtube Logining : dave ...", "Youtube Logining : dave Failed!",
                                "Youtube Logining : dave ...", "File : " + dir.filePath("missing.avi") + " Uploading ...",
                                "File : " + dir.filePath("missing.avi") + " Failed."}));
    EXPECT_TRUE(account.Videos().isEmpty());
}
