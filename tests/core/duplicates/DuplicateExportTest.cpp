/*
 * Checks how a built result list is written out as an HTML page. One test checks the whole page
 * line by line for a scan by content. Another checks the header and folder links for a scan by
 * name, and that a path that cannot be written fails with an error text. A third covers names
 * whose bytes are not UTF-8. Each test builds a DuplicateResultList from TSearchStat groups,
 * passes it to ExportDuplicateList with a fixed search time, and reads the written file back by
 * its bytes.
 */
#include "DuplicateTestFiles.h"
#include "core/app/FileNameBytes.h"
#include "core/duplicates/DuplicateExport.h"

#include <QLocale>

namespace {
class DuplicateExportTest : public DuplicateFilesTest {
protected:
    // Fixes the locale used for the date and size texts, so the expected lines can be written
    // literally. TearDown puts the system locale back so later tests see their usual default.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Builds one group whose two members carry characters that HTML must escape (&, <, > and
    // double quotes) and a folder name with a space. The page then shows both the entity escaping
    // in text and the percent-encoding in links. Both members are 2048 bytes, which the page shows
    // as 2 KB.
    DuplicateResultList ListOf(ScanCriterion criterion)
    {
        TSearchStat group;
        group.Name = "a&b.txt";
        group.Path = "/data/";
        group.Items = {{"a&b.txt", "/data/", 2048, modified, created},
                       {"<script>.txt", "/data/x \"y\"/", 2048, modified, created}};
        groups = {group};
        DuplicateResultList list;
        list.Build(groups, criterion);
        return list;
    }

    // The fixed search time, which appears in the title and in the "Date of search" line as July
    // 4, 2024, 09:05:03 with zero-padded fields.
    const QDateTime now = QDateTime(QDate(2024, 7, 4), QTime(9, 5, 3));
    const QDateTime modified = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    const QDateTime created = QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5));
    std::vector<TSearchStat> groups;
};
} // namespace

TEST_F(DuplicateExportTest, PageLineByLineWithEscapedTexts)
{
    const QString file = Folder() + "out.html";
    QString error;
    // For a scan by content, the header row shows the first member's full path and the file count,
    // and each member row links the file itself.
    ASSERT_TRUE(ExportDuplicateList(file, ListOf(ScanCriterion::SameByte), now, &error)) << error.toStdString();
    // The expected dates come from ResultTimeText rather than literals, so this test follows that
    // formatter; they are HTML-escaped as the page escapes them.
    const QString m = ResultTimeText(modified).toHtmlEscaped(), c = ResultTimeText(created).toHtmlEscaped();
    // The header's rowspan 3 covers the header row and both member rows. The text "2  files" with
    // two spaces and the empty date cells are the result list's own header texts. The second
    // member's href percent-encodes space, quote and angle brackets as %20, %22, %3C and %3E,
    // while its visible text uses &quot;, &lt; and &gt;. The footer counts the two-member group as
    // 1 original + 1 duplicate.
    const QStringList expected = {
        R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">)",
        "<html>",
        "<head>",
        "<title>List of Duplicate Files - July 4, 2024, 09:05:03</title>",
        R"(<STYLE type="text/css">)",
        "<!--",
        "BODY {",
        "\t  COLOR: #4B4B4B;",
        "   FONT-SIZE: 14px;",
        "   FONT-FAMILY:  Tahoma, Verbana, Helvetica, sans-serif;",
        "   BACKGROUND-COLOR: white;",
        "}",
        "A {COLOR: #004080}",
        "A:hover {COLOR: #f60}",
        "A:visited {COLOR: #004080}",
        "P {MARGIN-TOP: 15px;MARGIN-BOTTOM: 15px;padding-left:20px;}",
        "TABLE.duplist {WIDTH: 100%;font-size : 14px;}",
        ".Color01 {COLOR: #0000FF;font-size : 14px;}",
        ".GridSpace {padding-top: 2px;padding-right: 0px;padding-bottom: 2px;padding-left: 8px;}",
        "-->",
        "</STYLE>",
        "</head>",
        "<body>",
        "<h1>List of Duplicate Files</h1>",
        "<p><b>Date of search:</b> Thursday, July 4, 2024, 09:05:03<br>",
        "<b>Scan mode:</b> Scan for same byte <br />",
        "</p>",
        R"(<p><font color="#ff0000">This list includes original files and duplicates.</font></p>)",
        R"(<TABLE class="duplist" cellSpacing=1 cellPadding=1 border=0 bgcolor="#4B4B4B">)",
        "  <TBODY>",
        R"(    <TR bgcolor="#dddddd">)",
        R"(      <TD align="center" width="4%"><b>#</b></TD>)",
        R"(      <TD style="padding-left:10px;" width="50%"><b>File Name/File Path</b></TD>)",
        R"(      <TD align="center" width="8%"><b>File Size</b></TD>)",
        R"(      <TD align="center" width="16%"><b>Modified</b></TD>)",
        R"(      <TD align="center" width="16%"><b>Created</b></TD>)",
        R"(      <TD align="center" width="6%"><b>Group</b></TD>)",
        "    </TR>",
        R"(    <TR bgcolor="#C0DCC0">)",
        R"(      <TD rowspan="3" align="center">1</TD>)",
        R"(      <TD class="GridSpace" height="23"><b><SPAN class="Color01">/data/a&amp;b.txt</SPAN></b></TD>)",
        R"(      <TD align="center"><b><SPAN class="Color01">2  files</SPAN></b></TD>)",
        R"(      <TD align="center"><b><SPAN class="Color01"></SPAN></b></TD>)",
        R"(      <TD align="center"><b><SPAN class="Color01"></SPAN></b></TD>)",
        R"(      <TD align="center"><b><SPAN class="Color01">1</SPAN></b></TD>)",
        "    </TR>",
        R"(    <TR bgcolor="#FFFFFF">)",
        R"(      <TD class="GridSpace" height="23"><a href="file:///data/a&amp;b.txt">/data/a&amp;b.txt</a></TD>)",
        R"(      <TD align="center">2 KB</TD>)",
        "      <TD align=\"center\">" + m + "</TD>",
        "      <TD align=\"center\">" + c + "</TD>",
        R"(      <TD align="center">1</TD>)",
        "    </TR>",
        R"(    <TR bgcolor="#FFFFFF">)",
        R"(      <TD class="GridSpace" height="23"><a href="file:///data/x%20%22y%22/%3Cscript%3E.txt">/data/x &quot;y&quot;/&lt;script&gt;.txt</a></TD>)",
        R"(      <TD align="center">2 KB</TD>)",
        "      <TD align=\"center\">" + m + "</TD>",
        "      <TD align=\"center\">" + c + "</TD>",
        R"(      <TD align="center">1</TD>)",
        "    </TR>",
        "  </TBODY>",
        "</TABLE>",
        "<p><b>* Number of original files and duplicates:</b> 1 + 1<br>",
        "</body>",
        "</html>",
    };
    // The file is compared whole: every line, the last included, ends in CRLF, and the bytes are
    // decoded as UTF-8.
    EXPECT_EQ(QString::fromUtf8(Read(file)), expected.join("\r\n") + "\r\n");
}

TEST_F(DuplicateExportTest, ByNameLinksTheFolderAndAnUnwritablePathFails)
{
    const QString file = Folder() + "out.html";
    QString error;
    // By name, the header row shows the bare group name and each member row links its folder
    // instead of the file.
    ASSERT_TRUE(ExportDuplicateList(file, ListOf(ScanCriterion::SameName), now, &error));
    const QString page = QString::fromUtf8(Read(file));
    EXPECT_TRUE(page.contains("<b>Scan mode:</b> Scan for same name <br />"));
    EXPECT_TRUE(page.contains(R"(<a href="file:///data/">/data/</a>)"));
    EXPECT_TRUE(page.contains(R"(<SPAN class="Color01">a&amp;b.txt</SPAN>)"));

    // The folder "no/such/folder" does not exist, so the export returns false and fills the error
    // text.
    EXPECT_FALSE(ExportDuplicateList(Folder() + "no/such/folder/out.html", ListOf(ScanCriterion::SameName), now, &error));
    EXPECT_FALSE(error.isEmpty());
    // The default file name is "DuplicateFile_" plus the date as yyyyMMdd, so 2024-07-04 gives
    // 20240704.
    EXPECT_EQ(DefaultExportFileName(QDate(2024, 7, 4)), "DuplicateFile_20240704.html");
    EXPECT_EQ(ExportDoneText("/x.html"), "Data has been exported to /x.html");
}

TEST_F(DuplicateExportTest, NamesThatAreNotUtf8ShowEscapedAndLinkTheirBytes)
{
    TSearchStat group;
    // PathFromBytes keeps the 0xFF byte, which is not valid UTF-8. The page must show it as the
    // text \xff and percent-encode the raw byte in the link as %FF.
    group.Name = PathFromBytes("v\xff.avi");
    group.Path = "/data/";
    // Two one-byte members with the same name in different folders, so a group exists to export.
    group.Items = {{group.Name, "/data/", 1, modified, created}, {group.Name, "/data/b/", 1, modified, created}};
    groups = {group};
    DuplicateResultList list;
    list.Build(groups, ScanCriterion::SameByte);
    const QString file = Folder() + "out.html";
    QString error;
    ASSERT_TRUE(ExportDuplicateList(file, list, now, &error)) << error.toStdString();
    const QString page = QString::fromUtf8(Read(file));
    EXPECT_TRUE(page.contains(R"(<a href="file:///data/v%FF.avi">/data/v\xff.avi</a>)")) << page.toStdString();
    EXPECT_TRUE(page.contains(R"(<SPAN class="Color01">/data/v\xff.avi</SPAN>)"));
}
