/*
 * Checks DuplicateResultList, which turns scan groups into display rows: one header row per group
 * of two or more files, then one row per member. The tests cover its column texts, marks, sorting
 * by column clicks and status line. SampleGroups gives two three-member groups and one lone file.
 * The fixture builds the list by content under the C locale so the size and time texts stay fixed.
 */
#include "core/duplicates/ResultList.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
const QDateTime kDay(QDate(2024, 3, 1), QTime(8, 0));

// Both times come from the minute count: modified lies that many minutes after kDay and created as
// many before. Sorting by modified and by created therefore gives opposite orders.
TScanResult Member(const QString& path, int64_t size, int minutes)
{
    return {"f.txt", path, size, kDay.addSecs(60 * minutes), kDay.addSecs(-60 * minutes)};
}

// The group's path, size and modified time are copied from its first member, while its Name is
// given separately.
TSearchStat Group(const QString& name, std::vector<TScanResult> items)
{
    TSearchStat group;
    group.Name = name;
    group.Path = items.front().Path;
    group.Size = items.front().Size;
    group.Modified = items.front().Modified;
    group.Items = std::move(items);
    return group;
}

// Two groups of three and one lone file, as a scan by content leaves them.
std::vector<TSearchStat> SampleGroups()
{
    return {Group("f.txt", {Member("/b/", 10, 1), Member("/a/", 30, 3), Member("/c/", 20, 2)}),
            Group("g.txt", {Member("/x/", 1, 0)}),
            Group("h.txt", {Member("/e/", 5, 2), Member("/d/", 5, 5), Member("/f/", 5, 1)})};
}

QStringList Column(const DuplicateResultList& list, int column)
{
    QStringList texts;
    for (int row = 0; row < int(list.Rows().size()); ++row)
        texts << list.RowTexts(row)[column];
    return texts;
}

QList<bool> Marks(const DuplicateResultList& list)
{
    QList<bool> marks;
    for (const TSearchResult& row : list.Rows())
        marks << row.Selected;
    return marks;
}

class ResultListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        list.Build(groups, ScanCriterion::SameByte);
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    std::vector<TSearchStat> groups = SampleGroups();
    DuplicateResultList list;
};
} // namespace

TEST_F(ResultListTest, RowsOfNumberedGroupsNewestFirst)
{
    // A header joins the group Name with its first member's path, so the second header reads
    // /e/h.txt although its members are named f.txt. Members come newest modified first: /a/ (3
    // minutes), /c/ (2), /b/ (1). The lone g.txt gets no rows, and group numbers count only the
    // groups shown.
    EXPECT_EQ(Column(list, rcNameAndPath),
              QStringList({"/b/f.txt", "/a/f.txt", "/c/f.txt", "/b/f.txt", "/e/h.txt", "/d/f.txt", "/e/f.txt", "/f/f.txt"}));
    EXPECT_EQ(Column(list, rcFileSize), QStringList({"3  files", "30 B", "20 B", "10 B", "3  files", "5 B", "5 B", "5 B"}));
    EXPECT_EQ(Column(list, rcGroup), QStringList({"1", "1", "1", "1", "2", "2", "2", "2"}));
    // ResultFlag is 0 on header rows and 1 on member rows.
    EXPECT_EQ(Column(list, rcResultFlag), QStringList({"0", "1", "1", "1", "0", "1", "1", "1"}));
    EXPECT_EQ(list.RowTexts(1)[rcModified], ResultTimeText(kDay.addSecs(180)));
    EXPECT_EQ(list.RowTexts(1)[rcCreated], ResultTimeText(kDay.addSecs(-180)));
    EXPECT_EQ(list.RowTexts(0)[rcModified], "");
    // The status counts the 2 shown groups and their 6 files; the lone file is not counted.
    EXPECT_EQ(list.StatusText(), "2 duplicate groups found where 6 Files are contained within.");
    EXPECT_EQ(list.FilePath(0), "/b/f.txt");
    EXPECT_EQ(list.FilePath(2), "/c/f.txt");

    // By name, the header shows only the name and has no FilePath, and each member row shows only
    // its folder. FilePath still joins a member's folder and name.
    list.Build(groups, ScanCriterion::SameName);
    EXPECT_EQ(list.RowTexts(0)[rcNameAndPath], "f.txt");
    EXPECT_EQ(list.RowTexts(1)[rcNameAndPath], "/a/");
    EXPECT_EQ(list.FilePath(0), "");
    EXPECT_EQ(list.FilePath(1), "/a/f.txt");

    // With only the lone file left there are no rows and both counts are zero.
    groups = {groups[1]};
    list.Build(groups, ScanCriterion::SameName);
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_EQ(list.StatusText(), "0 duplicate groups found where 0 Files are contained within.");
}

TEST_F(ResultListTest, ColumnClicksSortAndClearMarks)
{
    // Every mark set here is cleared by the next column click.
    list.SelectAllDuplicates(true);
    list.ClickColumn(rcNameAndPath, groups); // new key: ascending
    EXPECT_EQ(Column(list, rcNameAndPath).mid(1, 3), QStringList({"/a/f.txt", "/b/f.txt", "/c/f.txt"}));
    EXPECT_FALSE(Marks(list).contains(true));
    list.ClickColumn(rcNameAndPath, groups); // same key: descending
    EXPECT_EQ(Column(list, rcNameAndPath).mid(1, 3), QStringList({"/c/f.txt", "/b/f.txt", "/a/f.txt"}));
    list.ClickColumn(rcGroup, groups); // keeps the key, flips the direction
    // Group is not a sort key, so the key stays Path and only the direction changes, from
    // descending back to ascending.
    EXPECT_EQ(list.Sort().Key, SortKey::Path);
    EXPECT_FALSE(list.Sort().Descending);
    list.ClickColumn(rcFileSize, groups);
    EXPECT_EQ(Column(list, rcFileSize).mid(1, 3), QStringList({"10 B", "20 B", "30 B"}));
    // Equal sizes: the exchange sort never swaps equal members.
    EXPECT_EQ(Column(list, rcNameAndPath).mid(5, 3), QStringList({"/d/f.txt", "/e/f.txt", "/f/f.txt"}));
    list.ClickColumn(rcCreated, groups);
    // Created ascending puts the earliest creation first: /a/ was created 3 minutes before kDay,
    // /c/ 2 and /b/ 1.
    EXPECT_EQ(Column(list, rcNameAndPath).mid(1, 3), QStringList({"/a/f.txt", "/c/f.txt", "/b/f.txt"}));

    // Reset empties the rows and restores the default order, modified descending, which is the
    // newest-first order Build gave.
    list.Reset();
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_EQ(list.Sort().Key, SortKey::Modified);
    EXPECT_TRUE(list.Sort().Descending);
}

TEST_F(ResultListTest, MarkingRows)
{
    list.SelectAllDuplicates(true);
    // Selecting all duplicates marks every header and every member except the first of each group.
    EXPECT_EQ(Marks(list), QList<bool>({true, false, true, true, true, false, true, true}));
    list.SelectAllDuplicates(false);
    EXPECT_FALSE(Marks(list).contains(true));

    list.ClickMark(1); // a file row toggles
    EXPECT_EQ(Marks(list), QList<bool>({false, true, false, false, false, false, false, false}));
    list.ClickMark(0); // an unmarked header marks its copies and leaves the first file as it is
    EXPECT_EQ(Marks(list), QList<bool>({true, true, true, true, false, false, false, false}));
    list.ClickMark(0); // a marked header unmarks its whole group
    EXPECT_FALSE(Marks(list).contains(true));
    // Header 4 is unmarked, so this marks its copies in rows 6 and 7 and leaves its first member,
    // row 5, unmarked.
    list.ClickMark(4);
    // Row 99 is past the end and changes nothing.
    list.ClickMark(99);
    EXPECT_EQ(Marks(list), QList<bool>({false, false, false, false, true, false, true, true}));
}

TEST(ResultTexts, SizesRoundHalfToEven)
{
    // Up to 512 bytes the size is shown in bytes; above that it is shown in KB, rounded half to
    // even. For example, 1536/1024 = 1.5 gives 2 and 2560/1024 = 2.5 also gives 2, while 513
    // rounds up to 1 KB. The last case needs more than 32 bits: 4294967306 bytes gives 4194304 KB.
    const struct { int64_t bytes; const char* text; } cases[] = {
        {0, "0 B"}, {511, "511 B"}, {512, "512 B"}, {513, "1 KB"}, {1536, "2 KB"},
        {2560, "2 KB"}, {(int64_t(1) << 32) + 10, "4194304 KB"}};
    for (const auto& c : cases)
        EXPECT_EQ(ResultSizeText(c.bytes), c.text) << c.bytes;
    // An invalid time gives an empty text.
    EXPECT_EQ(ResultTimeText({}), "");
    EXPECT_EQ(ResultColumnCaptions(),
              QStringList({"Name and Path", "File Size", "Modified", "Created", "Group", "ResultFlag"}));
}
