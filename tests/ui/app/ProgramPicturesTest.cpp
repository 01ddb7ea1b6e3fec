/*
 * Checks that EnsureProgramPictures writes the pictures missing from the program folder and leaves
 * an existing one untouched. A user's own busy picture survives, and once it is deleted the busy
 * picture is written again as an animated GIF.
 */
#include "ui/app/ProgramPictures.h"

#include "core/app/DataFolder.h"
#include "support/TempEnvironment.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>

using ProgramPicturesTest = TempEnvironmentTest;

TEST_F(ProgramPicturesTest, WritesTheMissingPicturesAndKeepsTheUsersOwn)
{
    ASSERT_TRUE(EnsureProgramFolderLayout());
    {
        QFile own(ProgramFolder() + kBusyPictureFile);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("mine");
    }
    EnsureProgramPictures();
    // The placeholder was missing, so it was written, and it loads as a JPEG.
    EXPECT_FALSE(QImage(ProgramFolder() + kPlaceholderPictureFile, "JPG").isNull());
    QFile busy(ProgramFolder() + kBusyPictureFile);
    ASSERT_TRUE(busy.open(QIODevice::ReadOnly));
    EXPECT_EQ(busy.readAll(), "mine");
    busy.close();

    QFile::remove(ProgramFolder() + kBusyPictureFile);
    // With the file removed, the call writes it again. More than one frame shows that it is
    // animated.
    EnsureProgramPictures();
    QMovie movie(ProgramFolder() + kBusyPictureFile);
    ASSERT_TRUE(movie.isValid());
    EXPECT_GT(movie.frameCount(), 1);
    EXPECT_EQ(movie.format(), "gif");
}
