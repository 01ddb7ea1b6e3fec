/*
 * Replaces the folder chooser with a lambda that records each start folder and answers from a
 * shared optional. The test then checks that a chosen folder is written back and that a cancelled
 * choice returns false.
 */
#include "support/TempEnvironment.h"
#include "ui/app/BrowseForFolder.h"

#include <gtest/gtest.h>

TEST_F(TempEnvironmentTest, FolderPickerStartsAtAnExistingFolderOrTheRoot)
{
    QStringList starts;
    std::optional<QString> answer = env.Root() + "chosen";
    SetFolderChooser([&](const QString& title, const QString& start) {
        EXPECT_EQ(title, "Select a folder");
        starts << start;
        return answer;
    });
    QString folder = env.Home();
    EXPECT_TRUE(BrowseForFolder("Select a folder", env.Root(), folder));
    EXPECT_EQ(folder, env.Root() + "chosen");

    // A folder that does not exist is emptied before the chooser opens, so the chooser starts at
    // the given root instead.
    folder = env.Root() + "missing";
    answer.reset();
    EXPECT_FALSE(BrowseForFolder("Select a folder", env.Root(), folder));
    EXPECT_EQ(folder, ""); // a folder that does not exist is emptied first
    EXPECT_EQ(starts, QStringList({env.Home(), env.Root()}));
    // Clears the chooser, so later code never reaches this lambda or its dead captured locals.
    SetFolderChooser({});
}
