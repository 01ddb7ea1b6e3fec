/*
 * Tests the settings layer. `ReadRegistrySettings` fills a `TMyRegistryInfo` from the application
 * key of a registry kept in a file, whose location `CLIPFOLIO_REGISTRY` can change, and writes
 * defaults when the key is empty. The PopBox and folder helpers use `KestrixClipfolio.ini` in
 * `ProgramFolder`, and URL history uses the Log subkey. Once the key cannot be opened, reads yield
 * nothing and the write helpers store nothing.
 */
#include "core/app/DataFolder.h"
#include "core/app/Guid.h"
#include "core/app/IniFile.h"
#include "core/app/Registry.h"
#include "core/app/Settings.h"
#include "support/TempEnvironment.h"

#include <QFile>
#include <QRegularExpression>

namespace {
class SettingsTest : public TempEnvironmentTest {
protected:
    // A hive path whose folder cannot be created: the key cannot be opened.
    void MakeRegistryUnwritable()
    {
        // A plain file named blocker, so no folder of that name can be created beneath it.
        QFile blocker(env.Root() + "blocker");
        blocker.open(QIODevice::WriteOnly);
        qputenv("CLIPFOLIO_REGISTRY", (env.Root() + "blocker/registry.ini").toUtf8());
    }
};
} // namespace

TEST_F(SettingsTest, FirstStartWritesDefaultsAndTheRunningVersion)
{
    // Nothing is stored yet, so the defaults and the running version are written.
    const TMyRegistryInfo info = ReadRegistrySettings("2009.1.1");
    EXPECT_TRUE(info.CheckUpdate);
    EXPECT_EQ(info.Version, "2009.1.1");
    EXPECT_TRUE(info.HelpURL.endsWith("/products/multimedia/kestrix-clipfolio/help/"));
    EXPECT_TRUE(info.HomePage.endsWith("/products/multimedia/kestrix-clipfolio/"));

    const auto key = RegistryKey::Open("SOFTWARE\\kestrix clipfolio", RegistryKey::Access::Read, false);
    ASSERT_TRUE(key);
    // The value names come back in the order they were written.
    EXPECT_EQ(key->ValueNames(), QStringList({"HelpURL", "HomePage", "Version", "CheckUpdate"}));
    EXPECT_EQ(key->ReadInteger("CheckUpdate"), 1u);
    EXPECT_EQ(key->ReadString("Version"), "2009.1.1");
    // A later start of a newer build keeps what was installed.
    EXPECT_EQ(ReadRegistrySettings("2009.1.5").Version, "2009.1.1");
}

TEST_F(SettingsTest, StoredValuesWin)
{
    // Values stored before the first read must win over every default.
    const auto key = RegistryKey::Open(kAppRegistryKey, RegistryKey::Access::Write, true);
    ASSERT_TRUE(key);
    key->WriteString("Version", "2009.1.1");
    key->WriteString("HelpURL", "http://help.example/");
    key->WriteInteger("CheckUpdate", 0);
    const TMyRegistryInfo info = ReadRegistrySettings("2009.1.9");
    EXPECT_EQ(info.Version, "2009.1.1");
    EXPECT_EQ(info.HelpURL, "http://help.example/");
    EXPECT_FALSE(info.CheckUpdate);
}

TEST_F(SettingsTest, UnopenableKeyReadsNothingAndGuardsWrites)
{
    // Set to 1 while settings can still be written.
    WritePopBoxShowFlag(1);
    MakeRegistryUnwritable();
    const TMyRegistryInfo info = ReadRegistrySettings("2009.1.9");
    // Nothing is defaulted when the key cannot be opened: CheckUpdate reads false and HelpURL
    // empty.
    EXPECT_FALSE(info.CheckUpdate);
    EXPECT_TRUE(info.HelpURL.isEmpty());
    EXPECT_FALSE(CanWriteSettings());

    WritePopBoxShowFlag(0);
    WriteDefaultDownloadPath("/elsewhere/");
    // Both writes were dropped, so the earlier flag and the caller's default come back.
    EXPECT_EQ(ReadPopBoxShowFlag(), 1);
    EXPECT_EQ(ReadDefaultDownloadPath("/default/"), "/default/");

    AddUrlHistory("http://a/");
    QStringList history;
    ReadUrlHistory(history);
    EXPECT_TRUE(history.isEmpty());
}

TEST_F(SettingsTest, IniKeysAndDefaults)
{
    // The defaults when nothing is stored: category 4 and ShowFlag 1.
    EXPECT_EQ(ReadPopBoxCategory(), 4);
    EXPECT_EQ(ReadPopBoxShowFlag(), 1);
    EXPECT_EQ(ReadCapturePath("/c/"), "/c/");
    WritePopBoxCategory(7);
    WritePopBoxShowFlag(0);
    WriteDefaultDownloadPath("/videos/");
    WriteCapturePath("/cap/");
    WriteSnapShotPath("/snap/");
    EXPECT_EQ(ReadPopBoxCategory(), 7);
    EXPECT_EQ(ReadPopBoxShowFlag(), 0);
    EXPECT_EQ(ReadDefaultDownloadPath(""), "/videos/");
    EXPECT_EQ(ReadCapturePath(""), "/cap/");
    EXPECT_EQ(ReadSnapShotPath(""), "/snap/");
    EXPECT_TRUE(QFile::exists(ProgramFolder() + "KestrixClipfolio.ini"));
    EXPECT_EQ(AppIniFile().ReadString("PopBox", "ShowFlag", ""), "0");
}

TEST_F(SettingsTest, UrlHistory)
{
    // The Log subkey does not exist until the first history entry.
    EXPECT_FALSE(RegistryKey::Open(kAppRegistryKey + "\\Log", RegistryKey::Access::Read, false));
    AddUrlHistory("http://www.youtube.com/watch?v=abc");
    // Adding the same address again stores it once; the address differing only in letter case is
    // kept apart, and the line break and backslash survive.
    AddUrlHistory("http://www.youtube.com/watch?v=abc");
    AddUrlHistory("http://www.youtube.com/watch?v=ABC");
    AddUrlHistory("http://x/\nwith line break\\");

    QStringList history;
    ReadUrlHistory(history);
    EXPECT_EQ(history, QStringList({"http://www.youtube.com/watch?v=abc", "http://www.youtube.com/watch?v=ABC",
                                    "http://x/\nwith line break\\"}));
    EXPECT_TRUE(UrlHistoryContains("http://www.youtube.com/watch?v=ABC"));
    // Lookup is case-sensitive, down to the scheme.
    EXPECT_FALSE(UrlHistoryContains("HTTP://www.youtube.com/watch?v=abc"));

    const auto log = RegistryKey::Open(kAppRegistryKey + "\\Log", RegistryKey::Access::Read, false);
    ASSERT_TRUE(log);
    // Each value name is a GUID in braces with upper-case hex digits, 38 characters in all.
    static const QRegularExpression guid("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    for (const QString& name : log->ValueNames())
        EXPECT_TRUE(guid.match(name).hasMatch()) << name.toStdString();

    ClearUrlHistory();
    history.clear();
    ReadUrlHistory(history);
    EXPECT_TRUE(history.isEmpty());
    // Clearing removes the Log subkey but keeps the application key.
    EXPECT_FALSE(RegistryKey::Open(kAppRegistryKey + "\\Log", RegistryKey::Access::Read, false));
    EXPECT_TRUE(RegistryKey::Open(kAppRegistryKey, RegistryKey::Access::Read, false));
}

TEST_F(SettingsTest, ProgramFolderFollowsTheEnvironment)
{
    EXPECT_EQ(ProgramFolder(), env.ProgramFolder());
    ASSERT_TRUE(EnsureProgramFolderLayout());
    // `EnsureProgramFolderLayout` must have created each of these subfolders.
    for (const char* sub : {"DlTemp", "Capture", "SnapShot", "Temp"})
        EXPECT_TRUE(QFileInfo(ProgramFolder() + sub).isDir()) << sub;
    EXPECT_EQ(NewGuidText().size(), 38);
}
