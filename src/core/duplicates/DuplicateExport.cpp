/*
 * Writes the duplicate result list as an HTML page. ExportDuplicateList builds the page as a list
 * of lines. First comes a fixed head with styles and the scan criterion. Then each result row
 * becomes a table row: a header row per group whose number cell spans its members, and a linked
 * row per file. A summary count follows. The lines are joined with CR LF, encoded as UTF-8 and
 * written through QSaveFile, so the target changes only when the commit succeeds.
 */
#include "core/duplicates/DuplicateExport.h"

#include "core/app/FileNameBytes.h"

#include <QLocale>
#include <QSaveFile>
#include <QUrl>

const char* const kExportTitle = "Twinsweep - Export";

QString DefaultExportFileName(const QDate& today)
{
    return "DuplicateFile_" + today.toString("yyyyMMdd") + ".html";
}

QString ExportDoneText(const QString& file)
{
    return "Data has been exported to " + file;
}

namespace {
const char* const kTitle = "List of Duplicate Files";
const char* const kNoun = "files";

// Both dates arrive already formatted. `now` goes into the page title, and `longNow`, which
// includes the weekday, goes into the search date line.
void AddPageTop(QStringList& lines, const QString& now, const QString& longNow, ScanCriterion criterion)
{
    lines << R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">)"
          << "<html>"
          << "<head>"
          << QString("<title>%1 - %2</title>").arg(kTitle, now)
          << R"(<STYLE type="text/css">)"
          << "<!--"
          << "BODY {"
          << "\t  COLOR: #4B4B4B;"
          << "   FONT-SIZE: 14px;"
          << "   FONT-FAMILY:  Tahoma, Verbana, Helvetica, sans-serif;"
          << "   BACKGROUND-COLOR: white;"
          << "}"
          << "A {COLOR: #004080}"
          << "A:hover {COLOR: #f60}"
          << "A:visited {COLOR: #004080}"
          << "P {MARGIN-TOP: 15px;MARGIN-BOTTOM: 15px;padding-left:20px;}"
          << "TABLE.duplist {WIDTH: 100%;font-size : 14px;}"
          << ".Color01 {COLOR: #0000FF;font-size : 14px;}"
          << ".GridSpace {padding-top: 2px;padding-right: 0px;padding-bottom: 2px;padding-left: 8px;}"
          << "-->"
          << "</STYLE>"
          << "</head>"
          << "<body>"
          << QString("<h1>%1</h1>").arg(kTitle)
          << QString("<p><b>Date of search:</b> %1<br>").arg(longNow)
          << QString("<b>Scan mode:</b> %1 <br />").arg(CriterionCaption(criterion))
          << "</p>"
          << QString(R"(<p><font color="#ff0000">This list includes original %1 and duplicates.</font></p>)").arg(kNoun)
          << R"(<TABLE class="duplist" cellSpacing=1 cellPadding=1 border=0 bgcolor="#4B4B4B">)"
          << "  <TBODY>"
          << R"(    <TR bgcolor="#dddddd">)"
          << R"(      <TD align="center" width="4%"><b>#</b></TD>)"
          << R"(      <TD style="padding-left:10px;" width="50%"><b>File Name/File Path</b></TD>)"
          << R"(      <TD align="center" width="8%"><b>File Size</b></TD>)"
          << R"(      <TD align="center" width="16%"><b>Modified</b></TD>)"
          << R"(      <TD align="center" width="16%"><b>Created</b></TD>)"
          << R"(      <TD align="center" width="6%"><b>Group</b></TD>)"
          << "    </TR>";
}

// A link that opens the very file, also when its name is not UTF-8.
QString FileUrl(const QString& path)
{
    const QByteArray bytes = PathBytes(path);
    // If the path round-trips through UTF-8, Qt builds an ordinary percent-encoded URL. Otherwise
    // the raw path bytes are percent-encoded with slashes kept, so the link names the exact bytes
    // on disk.
    if (QString::fromUtf8(bytes) == path)
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return "file://" + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

void AddHeaderRow(QStringList& lines, const QStringList& texts, int count, int ordinal)
{
    // The ordinal cell spans the header row plus its count member rows; for example, a group of 3
    // takes 4 table rows.
    lines << R"(    <TR bgcolor="#C0DCC0">)"
          << QString(R"(      <TD rowspan="%1" align="center">%2</TD>)").arg(count + 1).arg(ordinal)
          << QString(R"(      <TD class="GridSpace" height="23"><b><SPAN class="Color01">%1</SPAN></b></TD>)")
                 .arg(EscapedPath(texts[rcNameAndPath]).toHtmlEscaped());
    // The remaining columns are written from rcFileSize through rcGroup, in the order of their
    // constants.
    for (int column = rcFileSize; column <= rcGroup; ++column)
        lines << QString(R"(      <TD align="center"><b><SPAN class="Color01">%1</SPAN></b></TD>)")
                     .arg(texts[column].toHtmlEscaped());
    lines << "    </TR>";
}

void AddFileRow(QStringList& lines, const QStringList& texts)
{
    // The name column text serves twice, as the link target through FileUrl and as the shown text
    // through EscapedPath. Both are HTML-escaped.
    const QString path = texts[rcNameAndPath];
    lines << R"(    <TR bgcolor="#FFFFFF">)"
          << QString(R"(      <TD class="GridSpace" height="23"><a href="%1">%2</a></TD>)")
                 .arg(FileUrl(path).toHtmlEscaped(), EscapedPath(path).toHtmlEscaped());
    for (int column = rcFileSize; column <= rcGroup; ++column)
        lines << QString(R"(      <TD align="center">%1</TD>)").arg(texts[column].toHtmlEscaped());
    lines << "    </TR>";
}
} // namespace

bool ExportDuplicateList(const QString& file, const DuplicateResultList& list, const QDateTime& now,
                         QString* error)
{
    const QLocale locale;
    QStringList lines;
    // Month and day names come from the default locale.
    AddPageTop(lines, locale.toString(now, "MMMM d, yyyy, hh:mm:ss"),
               locale.toString(now, "dddd, MMMM d, yyyy, hh:mm:ss"), list.Criterion());
    int groups = 0, members = 0;
    for (int row = 0; row < int(list.Rows().size()); ++row) {
        const TSearchResult& result = list.Rows()[size_t(row)];
        // Only header rows add to the counts; every other row is written as a file row.
        if (result.Kind == rkGroupHeader) {
            ++groups;
            members += result.Count;
            AddHeaderRow(lines, list.RowTexts(row), result.Count, groups);
        } else {
            AddFileRow(lines, list.RowTexts(row));
        }
    }
    lines << "  </TBODY>"
          << "</TABLE>"
          << QString("<p><b>* Number of original %1 and duplicates:</b> %2 + %3<br>").arg(kNoun).arg(groups).arg(members - groups)
          << "</body>"
          << "</html>";

    QSaveFile out(file);
    // The last line also ends with CR LF.
    const QByteArray bytes = (lines.join("\r\n") + "\r\n").toUtf8();
    // A failed open, a short write or a failed commit all return false. The message is stored only
    // when error is not null.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}
