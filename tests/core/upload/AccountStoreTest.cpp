/*
 * Checks how account passwords are encoded for the settings file and how accounts are saved,
 * found, listed and deleted there. An encoded password is eight hex digits holding the four bytes
 * of a 32-bit UTF-8 length in memory order. After them comes the hex of the password, zero-padded
 * to 16-byte blocks and enciphered with AES-128 in ECB mode under a key made from the user name
 * and a key constant. The tests compare this with the openssl command when it is installed, and
 * make the settings folder impossible to create to see which writes are guarded.
 */
#include "core/upload/AccountStore.h"

#include "core/app/IniFile.h"
#include "core/upload/AccountSecrets.h"
#include "core/upload/AesEcb.h"

#include "support/TempEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {
class AccountStoreTest : public TempEnvironmentTest {
protected:
    // A hive path whose folder cannot be created: settings cannot be written.
    void MakeSettingsUnwritable()
    {
        // A plain file named blocker sits where a folder is needed, so a settings path under it
        // cannot be created.
        QFile blocker(env.Root() + "blocker");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        qputenv("CLIPFOLIO_REGISTRY", (env.Root() + "blocker/registry.ini").toUtf8());
    }

    // Gives "<missing>" for an absent key, so that an empty stored value can be told apart from no
    // value.
    static QString Stored(const QString& section, const QString& key)
    {
        return AppIniFile().ReadString(section, key, "<missing>");
    }
};

// AES-128 ECB without padding by the openssl command, as upper-case hex;
// empty when the command is not there or fails.
QString OpensslEcbHex(const QByteArray& key, const QByteArray& plain)
{
    // With no openssl on the path, the empty result tells the caller to skip the comparison.
    if (QStandardPaths::findExecutable("openssl").isEmpty())
        return {};
    QProcess openssl;
    // -K takes the key as hex, and -nopad stops openssl from adding its own padding, so the input
    // must already be whole 16-byte blocks.
    openssl.start("openssl", {"enc", "-aes-128-ecb", "-nopad", "-K", QString::fromLatin1(key.toHex())});
    if (!openssl.waitForStarted())
        return {};
    openssl.write(plain);
    openssl.closeWriteChannel();
    if (!openssl.waitForFinished() || openssl.exitCode() != 0)
        return {};
    return QString::fromLatin1(openssl.readAllStandardOutput().toHex().toUpper());
}

QByteArray KeyFor(const QString& userName)
{
    // The key is the trimmed, upper-cased name followed by the key constant, cut to 16 UTF-8 bytes
    // and zero-filled when shorter; a name of 16 bytes or more, such as
    // "averyverylongaccountname", fills the key on its own.
    QByteArray key = (userName.trimmed().toUpper() + PasswordKeyConstant()).toUtf8().left(16);
    return key.leftJustified(16, '\0');
}
} // namespace

TEST(AesEcbTest, MatchesTheStandardVector)
{
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // Two copies of the plain block show ECB at work: the second 16 bytes of cipher repeat the
    // first.
    const auto cipher = Aes128EcbEncrypt(key, plain + plain);
    ASSERT_TRUE(cipher);
    // Two equal blocks encipher alike: each block on its own.
    EXPECT_EQ(cipher->toHex(), "69c4e0d86a7b0430d8cdb78070b4c55a69c4e0d86a7b0430d8cdb78070b4c55a");
    EXPECT_EQ(Aes128EcbDecrypt(key, *cipher), plain + plain);
    // Plain text that is not whole blocks, or a key that is not exactly 16 bytes, gives no result
    // instead of being padded.
    EXPECT_FALSE(Aes128EcbEncrypt(key, plain.left(15)));
    EXPECT_FALSE(Aes128EcbEncrypt(key.left(15), plain));
}

TEST_F(AccountStoreTest, EncodingMatchesTheOpensslCommand)
{
    // Empty, 1, 16 and 17 bytes; a short name (key uses the constant) and a
    // long one (key is the name alone); a non-ASCII password.
    const struct {
        QString Password;
        QString UserName;
        int Digits;
    } cases[] = {
        {"", "alice", 8},
        {"x", "alice", 40},
        {"0123456789abcdef", " Alice ", 40},
        {"0123456789abcdefg", "averyverylongaccountname", 72},
        {QString::fromUtf8("pässwörd"), "bob", 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.UserName.toStdString() + " / " + std::to_string(c.Digits));
        const QString encoded = EncodePassword(c.Password, c.UserName);
        ASSERT_EQ(encoded.size(), c.Digits);
        EXPECT_EQ(encoded, encoded.toUpper());
        const QByteArray plain = c.Password.toUtf8();
        const quint32 length = quint32(plain.size());
        // The first 8 digits are the length's 4 bytes in memory order; for "x" on a little-endian
        // machine that is 01000000.
        EXPECT_EQ(encoded.left(8), QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char*>(&length), 4).toHex().toUpper()));
        if (!plain.isEmpty()) {
            // Zero-fills to the next multiple of 16: 17 bytes become 32.
            const QByteArray padded = plain.leftJustified((plain.size() + 15) / 16 * 16, '\0');
            const QString expected = OpensslEcbHex(KeyFor(c.UserName), padded);
            if (expected.isEmpty())
                GTEST_SKIP() << "the openssl command is not available";
            EXPECT_EQ(encoded.mid(8), expected);
        }
        EXPECT_EQ(DecodePassword(encoded, c.UserName), c.Password);
        // Neither hex digit case nor user name case matters when decoding, matching the
        // upper-casing inside the key.
        EXPECT_EQ(DecodePassword(encoded.toLower(), c.UserName.toUpper()), c.Password);
    }
    // An empty password has no blocks, only its zero length.
    EXPECT_EQ(EncodePassword("", "anyone"), "00000000");
}

TEST_F(AccountStoreTest, PasswordIsBoundToItsAccountAndKeyConstant)
{
    const QString encoded = EncodePassword("secret pass", "alice");
    // The same digits decode to something else under another name's key.
    EXPECT_NE(DecodePassword(encoded, "bob"), "secret pass");

    // A new key constant in the settings changes both encoding and decoding, so stored passwords
    // depend on it staying the same.
    AppIniFile().WriteString("Security", "PasswordKey", "11111111-2222-3333-4444-555555555555");
    EXPECT_NE(EncodePassword("secret pass", "alice"), encoded);
    EXPECT_NE(DecodePassword(encoded, "alice"), "secret pass");
}

TEST_F(AccountStoreTest, MalformedEncodedPasswordsDecodeToEmpty)
{
    const QString valid = EncodePassword("hunter2", "alice");
    ASSERT_EQ(valid.size(), 40);
    QString nonHex = valid;
    nonHex[12] = 'G';
    QString signedDigit = valid;
    signedDigit.replace(10, 2, "+1");
    // Each malformed form must decode to empty rather than to part of a password: a sign inside
    // the hex, "FF000000" claiming 255 bytes with none held, and "11000000" claiming 17 bytes
    // while only one 16-byte block follows.
    const QString cases[] = {
        "",
        "0000",                   // no whole length
        valid.left(39),           // odd digit count
        valid.left(38),           // not whole blocks
        valid + "00",             // not whole blocks
        nonHex,
        signedDigit,
        "FF000000",               // length beyond the data
        "11000000" + valid.mid(8), // 17 bytes claimed, one block held
        valid.left(8),            // length 7, no data
    };
    for (const QString& encoded : cases)
        EXPECT_EQ(DecodePassword(encoded, "alice"), "") << encoded.toStdString();
    EXPECT_EQ(DecodePassword(valid, "alice"), "hunter2");
}

TEST_F(AccountStoreTest, SaveStoresTrimmedNameAndSetsDefault)
{
    SaveAccount(" Alice ", EncodePassword("pw-a", "Alice"));
    SaveAccount("Bob", EncodePassword("pw-b", "Bob"));
    // A name made only of spaces trims to empty and is not saved.
    SaveAccount("   ", EncodePassword("pw-c", ""));

    QStringList names, passwords;
    ReadAccounts(names, passwords);
    EXPECT_EQ(names, QStringList({"Alice", "Bob"}));
    ASSERT_EQ(passwords.size(), 2);
    EXPECT_EQ(DecodePassword(passwords[0], "Alice"), "pw-a");
    // Saving makes the account the default; the blank name was not saved, so Bob stays the
    // default.
    EXPECT_EQ(Stored("DefaultAccount", "UserName"), "Bob");
    const AccountCredentials account = ReadDefaultAccount();
    EXPECT_EQ(account.UserName, "Bob");
    EXPECT_EQ(account.Password, "pw-b");
    // Nothing in clear text in the file.
    QFile ini(AppIniFile().Path());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("pw-"));

    // Saving a name again replaces its value.
    SaveAccount("Alice", EncodePassword("pw-a2", "Alice"));
    ReadAccounts(names, passwords);
    // Replacing a value keeps Alice in her place in the order.
    EXPECT_EQ(names, QStringList({"Alice", "Bob"}));
    EXPECT_EQ(DecodePassword(passwords[0], "Alice"), "pw-a2");
}

TEST_F(AccountStoreTest, FindComparesTrimmedStoredNamesWithUntrimmedTypedName)
{
    const QStringList names = {" Alice", "Bob"};
    const QStringList passwords = {"AAAA", "BBBB"};
    EXPECT_EQ(FindAccountPassword(names, passwords, "ALICE"), "AAAA");
    EXPECT_EQ(FindAccountPassword(names, passwords, "bob"), "BBBB");
    // Stored names are trimmed before a case-blind compare but the typed name is not, so a stored
    // " Alice" matches "ALICE" while a typed " alice" finds nothing.
    EXPECT_EQ(FindAccountPassword(names, passwords, " alice"), "");
    EXPECT_EQ(FindAccountPassword(names, passwords, "carol"), "");
}

TEST_F(AccountStoreTest, DeleteForgetsTheDefaultAccountToo)
{
    SaveAccount("Bob", EncodePassword("pw-b", "Bob"));
    SaveAccount("Alice", EncodePassword("pw-a", "Alice"));
    // The name to delete is trimmed as well, and the default is cleared even though it was Alice,
    // saved last, not Bob.
    DeleteAccount(" Bob ");
    QStringList names, passwords;
    ReadAccounts(names, passwords);
    EXPECT_EQ(names, QStringList({"Alice"}));
    // The default's keys are written empty rather than removed: the read gives "" and not
    // "<missing>".
    EXPECT_EQ(Stored("DefaultAccount", "UserName"), "");
    EXPECT_EQ(Stored("DefaultAccount", "Password"), "");
    EXPECT_EQ(ReadDefaultAccount().UserName, "");
}

TEST_F(AccountStoreTest, WriteGuardStopsSavesButNotDeletes)
{
    SaveAccount("Alice", EncodePassword("pw-a", "Alice"));
    MakeSettingsUnwritable();
    // With the folder blocked, neither this save nor the default write that follows changes
    // anything, so Bob is absent and Alice stays the default.
    SaveAccount("Bob", EncodePassword("pw-b", "Bob"));
    WriteDefaultAccount("Carol", "00000000");
    EXPECT_EQ(Stored("UserAccounts", "Bob"), "<missing>");
    EXPECT_EQ(Stored("DefaultAccount", "UserName"), "Alice");

    DeleteAccount("Alice");
    EXPECT_EQ(Stored("UserAccounts", "Alice"), "<missing>");
    // Forgetting the default account is itself a guarded write.
    EXPECT_EQ(Stored("DefaultAccount", "UserName"), "Alice");
}

TEST_F(AccountStoreTest, MissingOrUndecodableDefaultAccount)
{
    // Lists filled beforehand are emptied, not appended to.
    QStringList names = {"stale"}, passwords = {"stale"};
    ReadAccounts(names, passwords);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(passwords.isEmpty());
    EXPECT_EQ(ReadDefaultAccount().UserName, "");
    EXPECT_EQ(ReadDefaultAccount().Password, "");

    // "0100000012" claims one byte but holds one hex byte rather than a whole block, so the
    // password decodes empty while the name is still read.
    WriteDefaultAccount("Alice", "0100000012");
    EXPECT_EQ(ReadDefaultAccount().UserName, "Alice");
    EXPECT_EQ(ReadDefaultAccount().Password, "");
}
