// Fuzz target for the account page readers: any body must be read without
// a crash or a hang, and wherever the site's original lazy and greedy
// patterns finish within their match limit, the readers must find exactly
// what they find.
#include "core/upload/AccountPages.h"

#include "core/download/PagePatterns.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {
// The originals backtrack badly on some inputs; a low match limit makes
// them give up there, and such inputs are not compared.
QRegularExpression Original(const QString& pattern)
{
    // The limit verb has to open the pattern for PCRE2 to honour it, and every pattern built here
    // is case-insensitive with dots crossing newlines.
    return QRegularExpression("(*LIMIT_MATCH=200000)" + pattern, QRegularExpression::CaseInsensitiveOption
                                                                      | QRegularExpression::DotMatchesEverythingOption);
}

// Thrown rather than returned, so that one give-up anywhere in the nested reading of a page drops
// the whole comparison for that input in LLVMFuzzerTestOneInput.
struct GaveUp {};

// The pattern is compiled anew on each call. An invalid match means the engine hit its limit and
// throws GaveUp. No match returns a match whose captured(1) is a null string, which callers take
// as an empty field.
QRegularExpressionMatch First(const QString& pattern, const QString& text)
{
    const QRegularExpressionMatch match = Original(pattern).match(text);
    if (!match.isValid())
        throw GaveUp();
    return match;
}

QList<QRegularExpressionMatch> All(const QString& pattern, const QString& text)
{
    const QRegularExpression expression = Original(pattern);
    QList<QRegularExpressionMatch> found;
    qsizetype offset = 0;
    for (;;) {
        const QRegularExpressionMatch match = expression.match(text, offset);
        if (!match.isValid())
            throw GaveUp();
        if (!match.hasMatch())
            return found;
        found.append(match);
        // An empty match ends where it began, so resuming at capturedEnd alone would find it again
        // forever; with the max, an empty match at offset 5 resumes at 6.
        offset = std::max(match.capturedEnd(), offset + 1);
    }
}

QString WithoutComments(const QByteArray& body)
{
    QString text = QString::fromUtf8(body);
    // Only checks that the comment pattern finishes everywhere within its limit, since replace()
    // gives no sign of the engine giving up.
    All(R"(<\!--(.*?)-->)", text); // throws where the original gives up
    return text.replace(Original(R"(<\!--(.*?)-->)"), QString());
}

// Reads one video-stat div as a kind and a value, with the first pattern that matches winning:
// comments, responses, rating, then any span. For example, <span class="stat-views">Views:
// <strong>12</strong></span> falls to the last pattern and gives {"stat-views",
// PlainPageText("12")}. With no match it returns an empty pair.
std::pair<QString, QString> Statistic(const QString& s)
{
    // The greedy (.*) runs to the last <strong><a> in the div, and group 2 is that link's text.
    const char* const link = R"re(>(.*)<strong\s*>\s*<a\s*href\s*=\s*".*?">(.*?)<\/a\s*>)re";
    for (const char* kind : {"stat-comments", "stat-responses"}) {
        const auto match = First(QString(R"re(<span\s*class\s*=\s*")re") + kind + R"re("\s*)re" + link, s);
        if (match.hasMatch())
            return {kind, PlainPageText(match.captured(2))};
    }
    // The rating is taken from the alt attribute after the span, not from the span's own text.
    if (const auto match = First(R"re(<span\s*class\s*=\s*"stat-rating"\s*>(.*?)<.*?alt\s*=\s*"(.*?)")re", s);
        match.hasMatch())
        return {"stat-rating", PlainPageText(match.captured(2))};
    if (const auto match = First(R"re(<span\s*class="(.*?)">(.*)<strong>(.*?)<\/strong>\s*<\/span>)re", s);
        match.hasMatch())
        return {match.captured(1), PlainPageText(match.captured(3))};
    return {};
}

// Walks tables, then tbody id="videos", then rows. A row without a checkbox value is skipped. The
// one video_ajax token is copied into every entry's DeleteToken.
MyVideoEntries OriginalList(const QByteArray& body)
{
    const QString text = WithoutComments(body);
    const QString token = First(R"re("video_ajax"\s*\:\s*"(.*?)")re", text).captured(1);
    MyVideoEntries entries;
    for (const auto& table : All(R"re(<table\s*id\s*=\s*"table"\s*>(.*?)<\/table\s*>)re", text))
        for (const auto& tbody : All(R"re(<tbody\s*id\s*=\s*"videos"\s*>(.*?)<\/tbody\s*>)re", table.captured(1)))
            for (const auto& tr : All(R"re(<tr\s+(.*?)<\/tr\s*>)re", tbody.captured(1))) {
                const QString row = tr.captured(1);
                MyVideoEntry e;
                e.VideoId = First(R"re(<input\s*type=\s*"checkbox"\s*value\s*=\s*"(.*?)")re", row).captured(1);
                if (e.VideoId.isEmpty())
                    continue;
                // The id is spliced into the title and description patterns, so any regex
                // characters in it must stay literal.
                const QString id = QRegularExpression::escape(e.VideoId);
                e.DeleteToken = token;
                e.ThumbnailAddress =
                    First(R"re(class\s*=\s*"video-thumb"\s*>\s*<img\s*src\s*=\s*"(.*?)")re", row).captured(1);
                e.Title = PlainPageText(First(R"re(<div.*?"video-title".*?')re" + id + R"re('.*?>(.*?)<)re", row).captured(1));
                e.Description = PlainPageText(First(R"re(<p\s*id\s*=\s*"video-description-)re" + id
                                          + R"re("\s*class\s*=\s*"video-description-expanded[\n\r]*"\s*>\s*<\s*span\s*>(.*?)<\/span\s*>\s*<\/p\s*>)re",
                                      row)
                                    .captured(1));
                // Each kind is compared without case against the member table. Unknown kinds, and
                // the empty kind when nothing matched, set nothing, and a later div of the same
                // kind overwrites an earlier one.
                for (const auto& stat : All(R"re(<div class="video-stat">(.*?)<\/div>)re", row)) {
                    const auto [kind, value] = Statistic(stat.captured(1));
                    const std::pair<const char*, QString MyVideoEntry::*> members[] = {
                        {"stat-date-added", &MyVideoEntry::DateAdded}, {"stat-duration", &MyVideoEntry::Duration},
                        {"stat-views", &MyVideoEntry::Views},          {"stat-rating", &MyVideoEntry::Rating},
                        {"stat-comments", &MyVideoEntry::Comments},    {"stat-responses", &MyVideoEntry::Responses},
                        {"stat-privacy", &MyVideoEntry::Privacy},      {"stat-rawfile", &MyVideoEntry::RawFile}};
                    for (const auto& [name, member] : members)
                        if (kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                            e.*member = value;
                }
                e.Messages = PlainPageText(First(R"re("video-messages"\s*>\s*<b\s*>(.*?)<)re", row).captured(1));
                entries.append(e);
            }
    return entries;
}

// The session token is taken only when there are one or two gXSRF assignments, and the last one
// wins; with none or three it stays as it was. A field is set only when its pattern matches
// exactly once. Title, description and keywords then go through PlainPageText, while the category
// and still ids stay raw.
void OriginalInfo(const QByteArray& body, RYoutubeUploadParameter& r)
{
    const QString text = WithoutComments(body);
    const auto tokens = All(R"re(\s*gXSRF_token\s*=\s*'(.+?)'\s*;)re", text);
    if (tokens.size() == 1 || tokens.size() == 2)
        r.SessionToken = tokens.last().captured(1);
    const std::pair<const char*, QString RYoutubeUploadParameter::*> fields[] = {
        {R"re(name\s*=\s*"field_myvideo_title".*?value\s*=\s*"(.*?)")re", &RYoutubeUploadParameter::Title},
        {R"re(name\s*=\s*"field_myvideo_descr".*?>(.*?)<)re", &RYoutubeUploadParameter::Description},
        {R"re(name\s*=\s*"field_myvideo_keywords".*?>(.*?)<)re", &RYoutubeUploadParameter::Keywords},
        {R"re(name\s*=\s*"field_myvideo_categories".*value="(.*?)"\s*selected)re", &RYoutubeUploadParameter::Category},
        {R"re(name\s*=\s*"field_current_still_id".*?value="(.*?)")re", &RYoutubeUploadParameter::CurrentStillId},
        {R"re(name\s*=\s*"field_still_id".*?value="(.*?)")re", &RYoutubeUploadParameter::StillId},
    };
    for (const auto& [pattern, member] : fields)
        if (const auto found = All(pattern, text); found.size() == 1)
            r.*member = found.first().captured(1);
    for (QString* plain : {&r.Title, &r.Description, &r.Keywords})
        *plain = PlainPageText(*plain);
}

// Compares every field OriginalList sets; the caller also requires the same order.
bool Same(const MyVideoEntry& a, const MyVideoEntry& b)
{
    return a.DeleteToken == b.DeleteToken && a.VideoId == b.VideoId && a.Title == b.Title
        && a.Description == b.Description && a.DateAdded == b.DateAdded && a.Duration == b.Duration
        && a.Views == b.Views && a.Rating == b.Rating && a.Comments == b.Comments && a.Responses == b.Responses
        && a.Privacy == b.Privacy && a.RawFile == b.RawFile && a.Messages == b.Messages
        && a.ThumbnailAddress == b.ThumbnailAddress;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

// The readers run first on every input, so their crashes and hangs are caught even where the
// originals give up. Each comparison has its own try, so a give-up on the list still lets the info
// page be compared. A failed Check aborts, which the fuzzer reports.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const MyVideoEntries entries = ReadVideoListPage(body);
    RYoutubeUploadParameter record;
    // Both records start default-constructed, so fields the page lacks compare equal.
    ReadVideoInfoPage(body, record);
    try {
        const MyVideoEntries expected = OriginalList(body);
        Check(expected.size() == entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i)
            Check(Same(entries[i], expected[i]));
    } catch (const GaveUp&) {
    }
    try {
        RYoutubeUploadParameter expected;
        OriginalInfo(body, expected);
        Check(expected.SessionToken == record.SessionToken && expected.Title == record.Title
              && expected.Description == record.Description && expected.Keywords == record.Keywords
              && expected.Category == record.Category && expected.CurrentStillId == record.CurrentStillId
              && expected.StillId == record.StillId);
    } catch (const GaveUp&) {
    }
    return 0;
}
