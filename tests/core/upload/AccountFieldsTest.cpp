/*
 * Tests the account fields behind the sign-in form against a temporary settings file seeded with
 * two saved accounts. Typing a user name looks up its stored password through the account store,
 * confirming saves through the same store, and clearing deletes the typed account. The checks then
 * read the settings file directly, or open a second AccountFields, to see what was kept.
 */
#include "core/upload/AccountFields.h"

#include "core/app/IniFile.h"
#include "core/upload/AccountStore.h"

#include "support/TempEnvironment.h"

namespace {
class AccountFieldsTest : public TempEnvironmentTest {
protected:
    void SetUp() override
    {
        SaveAccount("Alice", EncodePassword("alice pw", "Alice"));
        SaveAccount("Bob", EncodePassword("bob pw", "Bob"));
    }
};
} // namespace

TEST_F(AccountFieldsTest, TypingANameFillsOrEmptiesThePassword)
{
    AccountFields fields;
    EXPECT_EQ(fields.Names(), QStringList({"Alice", "Bob"}));
    EXPECT_TRUE(fields.SaveMyPassword());

    fields.SetUserName("ALICE");
    EXPECT_EQ(fields.Password(), "alice pw");
    // The lookup ignores letter case but not surrounding spaces: "ALICE" finds Alice, while "
    // alice" finds nothing.
    fields.SetUserName(" alice");
    EXPECT_EQ(fields.Password(), "");
    fields.SetUserName("bob");
    EXPECT_EQ(fields.Password(), "bob pw");
    fields.SetUserName("carol");
    EXPECT_EQ(fields.Password(), "");

    // A value edited by hand no longer decodes: the field comes up empty.
    AppIniFile().WriteString("UserAccounts", "Bob", EncodePassword("bob pw", "Bob") + "0");
    // RefillNames rereads the stored accounts but leaves the typed user name as it was.
    fields.RefillNames();
    EXPECT_EQ(fields.UserName(), "carol");
    fields.SetUserName("Bob");
    EXPECT_EQ(fields.Password(), "");
}

TEST_F(AccountFieldsTest, LoadDefaultAccountGivesTheLastSaved)
{
    AccountFields fields;
    fields.SetUserName("someone");
    fields.SetPassword("typed");
    // Loading the default overwrites both typed fields with the account saved last, Bob here,
    // because SetUp saved him after Alice.
    fields.LoadDefaultAccount();
    EXPECT_EQ(fields.UserName(), "Bob");
    EXPECT_EQ(fields.Password(), "bob pw");
}

TEST_F(AccountFieldsTest, ConfirmSavesOnlyWhenAskedTo)
{
    AccountFields fields;
    fields.SetUserName(" Carol ");
    fields.SetPassword("carol pw");
    fields.SetSaveMyPassword(false);
    fields.SaveOnConfirm();
    // With saving switched off, confirming writes nothing, so there are still two names.
    EXPECT_EQ(fields.Names().size(), 2);

    fields.SetSaveMyPassword(true);
    fields.SaveOnConfirm();
    EXPECT_EQ(fields.Names(), QStringList({"Alice", "Bob", "Carol"}));
    // The name is stored trimmed as "Carol", yet the field keeps what was typed, spaces included.
    EXPECT_EQ(fields.UserName(), " Carol ");
    AccountFields reopened;
    reopened.SetUserName("Carol");
    EXPECT_EQ(reopened.Password(), "carol pw");
    EXPECT_EQ(ReadDefaultAccount().UserName, "Carol");
}

TEST_F(AccountFieldsTest, NamesThatWouldBreakTheFileAreRefusedWithAMessage)
{
    const QStringList sectionsBefore = AppIniFile().ReadSections();
    // These names hold a leading bracket, a leading semicolon, an equals sign or a line break, any
    // of which would change the settings file's structure if written as a key.
    for (const QString name : {"[Evil]", " ;comment", "a=b", "line\nbreak", "[DefaultAccount]\r\nUserName"}) {
        SCOPED_TRACE(name.toStdString());
        AccountFields fields;
        fields.SetUserName(name);
        fields.SetPassword("pw");
        const QString message = fields.SaveOnConfirm();
        EXPECT_TRUE(message.contains("cannot be saved")) << message.toStdString();
        // Saving behind the fields' back is refused too.
        SaveAccount(name, EncodePassword("pw", name));
        EXPECT_EQ(fields.Names(), QStringList({"Alice", "Bob"}));
        // The file's section list is compared before and after, so no injected section can slip
        // in.
        EXPECT_EQ(AppIniFile().ReadSections(), sectionsBefore);
        EXPECT_EQ(ReadDefaultAccount().UserName, "Bob");
    }
    AccountFields fields;
    // A semicolon and brackets inside the name, not at its start, are accepted, unlike the cases
    // above.
    fields.SetUserName("semi;colon [inside]");
    EXPECT_TRUE(fields.SaveOnConfirm().isEmpty());
    EXPECT_EQ(fields.Names().last(), "semi;colon [inside]");
}

TEST_F(AccountFieldsTest, ClearDeletesTheTypedAccount)
{
    AccountFields fields;
    fields.SetUserName("Alice");
    // Clearing removes Alice and also forgets the default account, even though the default was
    // Bob.
    fields.ClearUserInfo();
    EXPECT_EQ(fields.Names(), QStringList({"Bob"}));
    EXPECT_EQ(fields.UserName(), "");
    EXPECT_EQ(fields.Password(), "");
    EXPECT_EQ(ReadDefaultAccount().UserName, "");
}
