/*
 * Checks the two listings the folder tree is built from: Subfolders, which gives the child folders
 * of one TDirectoryInfo, and MountedDrives. The temp folder is given a plain folder, a hidden one,
 * a file and a symlink to a folder.
 */
#include "DuplicateTestFiles.h"
#include "core/duplicates/FolderTree.h"

using FolderTreeTest = DuplicateFilesTest;

TEST_F(FolderTreeTest, SubfoldersIncludeHiddenOnesButNoLinksOrFiles)
{
    Folder("plain");
    Folder(".hidden");
    Write("file.txt", "x");
    ASSERT_TRUE(QFile::link(Folder("plain"), Folder() + "link"));
    QStringList names, paths;
    // Names and paths are sorted before comparing because listing order is not fixed. The file and
    // the symlink are left out, the hidden folder is kept, and each Path ends in a slash.
    for (const TDirectoryInfo& info : Subfolders({"files", Folder()})) {
        names << info.DisplayName;
        paths << info.Path;
    }
    names.sort();
    paths.sort();
    EXPECT_EQ(names, QStringList({".hidden", "plain"}));
    EXPECT_EQ(paths, QStringList({Folder() + ".hidden/", Folder() + "plain/"}));
    // A folder that does not exist yields an empty list rather than an error.
    EXPECT_TRUE(Subfolders({"gone", Folder() + "gone/"}).isEmpty());
}

TEST(MountedDrives, AreFoldersEndingInASlash)
{
    const QList<TDirectoryInfo> drives = MountedDrives();
    ASSERT_FALSE(drives.isEmpty());
    for (const TDirectoryInfo& drive : drives) {
        EXPECT_TRUE(drive.Path.endsWith('/')) << drive.Path.toStdString();
        EXPECT_TRUE(QFileInfo(drive.Path).isDir()) << drive.Path.toStdString();
    }
}
