#include "core/upload/AccountPages.h"

#include "core/download/PagePatterns.h"

#include <optional>
#include <tuple>

// The patterns follow the rules of PagePatterns.h. A few of the site's
// patterns have a greedy gap ("(.*)X...") that picks the last X after which
// the rest still matches; those are GreedyGap below.
namespace {
constexpr auto kAtOffset =
    QRegularExpression::AnchorAtOffsetMatchOption | QRegularExpression::DontCheckSubjectStringMatchOption;

// A lazy gap up to (not into) the text of the lookahead.
QString GapUpTo(const QString& end)
{
    return "((?>.*?(?=" + end + ")))";
}

struct ListPatterns {
    QRegularExpression token = PagePattern(R"re("video_ajax"\s*+:\s*+"(*COMMIT)([^"]*+)")re");
    QRegularExpression table =
        PagePattern(R"re(<table\s*+id\s*+=\s*+"table"\s*+>(*COMMIT))re" + GapUpTo(R"(</table\s*+>)") + "</table");
    QRegularExpression body =
        PagePattern(R"re(<tbody\s*+id\s*+=\s*+"videos"\s*+>(*COMMIT))re" + GapUpTo(R"(</tbody\s*+>)") + "</tbody");
    QRegularExpression row = PagePattern(R"re(<tr\s++(*COMMIT))re" + GapUpTo(R"(</tr\s*+>)") + "</tr");
    QRegularExpression videoId =
        PagePattern(R"re(<input\s*+type=\s*+"checkbox"\s*+value\s*+=\s*+"(*COMMIT)([^"]*+)")re");
    QRegularExpression thumbnail =
        PagePattern(R"re(class\s*+=\s*+"video-thumb"\s*+>\s*+<img\s*+src\s*+=\s*+"(*COMMIT)([^"]*+)")re");
    QRegularExpression descriptionOpening = PagePattern(
        R"re(<p\s*+id\s*+=\s*+"video-description-([^"]*+)"\s*+class\s*+=\s*+"video-description-expanded[\n\r]*+")re"
        R"re(\s*+>\s*+<\s*+span\s*+>)re");
    QRegularExpression descriptionRest = PagePattern(GapUpTo(R"(</span\s*+>\s*+</p\s*+>)"));
    QRegularExpression messages = PagePattern(R"re("video-messages"\s*+>\s*+<b\s*+>(*COMMIT)([^<]*+)<)re");
    // Statistics: the opening of each kind; the rest is matched by GreedyGap.
    QRegularExpression comments = PagePattern(R"re(<span\s*+class\s*+=\s*+"stat-comments"\s*+>)re");
    QRegularExpression responses = PagePattern(R"re(<span\s*+class\s*+=\s*+"stat-responses"\s*+>)re");
    QRegularExpression countLink = PagePattern(R"re(<strong\s*+>\s*+<a\s*+href\s*+=\s*+")re");
    QRegularExpression countLinkRest = PagePattern(R"re((?>.*?">))re" + GapUpTo(R"(</a\s*+>)") + R"(</a\s*+>)");
    QRegularExpression rating =
        PagePattern(R"re(<span\s*+class\s*+=\s*+"stat-rating"\s*+>(*COMMIT)[^<]*+<(?>.*?alt\s*+=\s*+")([^"]*+)")re");
    QRegularExpression anyStat = PagePattern(R"re(<span\s*+class="(*COMMIT))re" + GapUpTo(R"(">)") + R"(">)");
    QRegularExpression strong = PagePattern("<strong>");
    QRegularExpression strongRest = PagePattern(GapUpTo(R"(</strong>\s*+</span>)") + R"(</strong>\s*+</span>)");
};

struct InfoPatterns {
    QRegularExpression token = PagePattern(R"re(gXSRF_token\s*+=\s*+'(*COMMIT)(.)re" + GapUpTo(R"('\s*+;)") + R"()'\s*+;)");
    QRegularExpression title =
        PagePattern(R"re(name\s*+=\s*+"field_myvideo_title"(*COMMIT)(?>.*?value\s*+=\s*+")([^"]*+)")re");
    QRegularExpression description = PagePattern(R"re(name\s*+=\s*+"field_myvideo_descr"(*COMMIT)[^>]*+>([^<]*+)<)re");
    QRegularExpression keywords = PagePattern(R"re(name\s*+=\s*+"field_myvideo_keywords"(*COMMIT)[^>]*+>([^<]*+)<)re");
    QRegularExpression categories = PagePattern(R"re(name\s*+=\s*+"field_myvideo_categories")re");
    QRegularExpression value = PagePattern(R"re(value=")re");
    QRegularExpression selectedRest = PagePattern(GapUpTo(R"("\s*+selected)") + R"("\s*+selected)");
    QRegularExpression currentStill =
        PagePattern(R"re(name\s*+=\s*+"field_current_still_id"(*COMMIT)(?>.*?value=")([^"]*+)")re");
    QRegularExpression still = PagePattern(R"re(name\s*+=\s*+"field_still_id"(*COMMIT)(?>.*?value=")([^"]*+)")re");
};

const ListPatterns& List()
{
    static const ListPatterns patterns;
    return patterns;
}

const InfoPatterns& Info()
{
    static const InfoPatterns patterns;
    return patterns;
}

// Remembers whether the engine gave up anywhere on the page.
struct Reader {
    const QString& text;
    bool gaveUp = false;

    QRegularExpressionMatch First(const QRegularExpression& pattern, qsizetype from = 0)
    {
        const QRegularExpressionMatch match = pattern.match(text, from);
        gaveUp |= !match.isValid();
        return match;
    }
    QString FirstGroup(const QRegularExpression& pattern) { return First(pattern).captured(1); }

    template <typename Take>
    void Each(const QRegularExpression& pattern, Take take, qsizetype from = 0)
    {
        gaveUp |= ForEachPageMatch(pattern, text, take, from) == PageScan::EngineGaveUp;
    }

    // The site's "(.*)MIDDLE REST" from `from`: the last occurrence of middle
    // after which rest matches, and that match of rest. Rest is made of lazy
    // gaps, so once it fails after one occurrence it fails after every later
    // one: a binary search over the occurrences finds the last that works.
    std::optional<QRegularExpressionMatch> GreedyGap(qsizetype from, const QRegularExpression& middle,
                                                     const QRegularExpression& rest)
    {
        QList<qsizetype> ends;
        Each(middle, [&](const QRegularExpressionMatch& m) { ends.append(m.capturedEnd()); return true; }, from);
        std::optional<QRegularExpressionMatch> found;
        qsizetype low = 0;
        qsizetype high = ends.size();
        while (low < high && !gaveUp) {
            const qsizetype middleIndex = low + (high - low) / 2;
            QRegularExpressionMatch match = rest.match(text, ends[middleIndex], QRegularExpression::NormalMatch, kAtOffset);
            gaveUp |= !match.isValid();
            if (match.hasMatch()) {
                found = std::move(match);
                low = middleIndex + 1;
            } else {
                high = middleIndex;
            }
        }
        return gaveUp ? std::nullopt : found;
    }
};

QString Sub(const QRegularExpressionMatch& match, int group)
{
    return match.captured(group);
}

// The (class, value) pair of one statistic's inner text; empty when none.
std::pair<QString, QString> ReadStatistic(const QString& text, bool& gaveUp)
{
    const ListPatterns& p = List();
    Reader reader{text};
    std::pair<QString, QString> found;
    // Each kind's opening names it: a statistic without the name is not
    // searched for that kind (most statistics are of the plain kind).
    const auto names = [&text](const char* kind) { return text.contains(QLatin1String(kind), Qt::CaseInsensitive); };
    for (const auto& [opening, kind] : {std::pair{&p.comments, "stat-comments"}, std::pair{&p.responses, "stat-responses"}}) {
        if (!names(kind))
            continue;
        const QRegularExpressionMatch open = reader.First(*opening);
        if (!open.hasMatch())
            continue;
        if (const auto rest = reader.GreedyGap(open.capturedEnd(), p.countLink, p.countLinkRest)) {
            found = {kind, PlainPageText(Sub(*rest, 1))};
            break;
        }
    }
    if (found.first.isEmpty()) {
        if (const QRegularExpressionMatch rating = names("stat-rating") ? reader.First(p.rating) : QRegularExpressionMatch();
            rating.hasMatch()) {
            found = {"stat-rating", PlainPageText(Sub(rating, 1))};
        } else if (const QRegularExpressionMatch open = reader.First(p.anyStat); open.hasMatch()) {
            if (const auto rest = reader.GreedyGap(open.capturedEnd(), p.strong, p.strongRest))
                found = {Sub(open, 1), PlainPageText(Sub(*rest, 1))};
        }
    }
    gaveUp |= reader.gaveUp;
    return found;
}

void PutStatistic(MyVideoEntry& entry, const QString& kind, const QString& value)
{
    static const std::pair<const char*, QString MyVideoEntry::*> members[] = {
        {"stat-date-added", &MyVideoEntry::DateAdded}, {"stat-duration", &MyVideoEntry::Duration},
        {"stat-views", &MyVideoEntry::Views},          {"stat-rating", &MyVideoEntry::Rating},
        {"stat-comments", &MyVideoEntry::Comments},    {"stat-responses", &MyVideoEntry::Responses},
        {"stat-privacy", &MyVideoEntry::Privacy},      {"stat-rawfile", &MyVideoEntry::RawFile},
    };
    for (const auto& [name, member] : members)
        if (kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            entry.*member = value;
}

// The site's title pattern: <div.*?"video-title".*?'ID'.*?>(.*?)< with
// the row's id as text. Each gap ends at the first place its text occurs,
// so plain searches from left to right find the same.
QString RowTitle(const QString& row, const QString& id)
{
    const auto after = [&row](qsizetype from, const QString& text) {
        const qsizetype at = from < 0 ? -1 : row.indexOf(text, from, Qt::CaseInsensitive);
        return at < 0 ? at : at + text.size();
    };
    const qsizetype open = after(after(after(after(0, "<div"), "\"video-title\""), "'" + id + "'"), ">");
    const qsizetype close = open < 0 ? -1 : row.indexOf('<', open);
    return close < 0 ? QString() : row.mid(open, close - open);
}

// The site's description pattern, whose opening holds the row's id: the
// openings are found with any id, and the first one with this id (compared
// as text, without regard to case) decides.
QString RowDescription(Reader& reader, const QString& id)
{
    const ListPatterns& p = List();
    QString description;
    reader.Each(p.descriptionOpening, [&](const QRegularExpressionMatch& opening) {
        if (opening.captured(1).compare(id, Qt::CaseInsensitive) != 0)
            return true;
        const QRegularExpressionMatch rest =
            p.descriptionRest.match(reader.text, opening.capturedEnd(), QRegularExpression::NormalMatch, kAtOffset);
        reader.gaveUp |= !rest.isValid();
        description = rest.captured(1);
        return false;
    });
    return description;
}

// One row's entry; nothing for a row without a video id.
std::optional<MyVideoEntry> ReadRow(const QString& row, const QString& deleteToken, bool& gaveUp)
{
    const ListPatterns& p = List();
    Reader reader{row};
    MyVideoEntry entry;
    entry.VideoId = reader.FirstGroup(p.videoId);
    if (entry.VideoId.isEmpty()) {
        gaveUp |= reader.gaveUp;
        return std::nullopt;
    }
    entry.DeleteToken = deleteToken;
    entry.ThumbnailAddress = reader.FirstGroup(p.thumbnail);
    entry.Title = PlainPageText(RowTitle(row, entry.VideoId));
    entry.Description = PlainPageText(RowDescription(reader, entry.VideoId));
    // <div class="video-stat">(.*?)</div>: fixed texts, found as text.
    static const QString kStatOpening = QStringLiteral("<div class=\"video-stat\">");
    static const QString kStatClosing = QStringLiteral("</div>");
    for (qsizetype at = row.indexOf(kStatOpening, 0, Qt::CaseInsensitive); at >= 0;) {
        const qsizetype inner = at + kStatOpening.size();
        const qsizetype end = row.indexOf(kStatClosing, inner, Qt::CaseInsensitive);
        if (end < 0)
            break;
        const auto [kind, value] = ReadStatistic(row.mid(inner, end - inner), reader.gaveUp);
        PutStatistic(entry, kind, value);
        at = row.indexOf(kStatOpening, end + kStatClosing.size(), Qt::CaseInsensitive);
    }
    entry.Messages = PlainPageText(reader.FirstGroup(p.messages));
    gaveUp |= reader.gaveUp;
    return entry;
}

// The first group of the pattern when it matches exactly once.
std::optional<QString> OnlyMatch(Reader& reader, const QRegularExpression& pattern)
{
    QStringList found;
    reader.Each(pattern, [&](const QRegularExpressionMatch& match) {
        found.append(match.captured(1));
        return found.size() < 2;
    });
    if (found.size() != 1)
        return std::nullopt;
    return found.first();
}

// The category pattern has a greedy gap: it matches from the select's name
// up to the last selected value on the page.
std::optional<QString> OnlyCategory(Reader& reader)
{
    const InfoPatterns& p = Info();
    QStringList found;
    qsizetype from = 0;
    while (found.size() < 2) {
        const QRegularExpressionMatch name = reader.First(p.categories, from);
        if (!name.hasMatch())
            break;
        const auto rest = reader.GreedyGap(name.capturedEnd(), p.value, p.selectedRest);
        if (!rest)
            break;
        found.append(Sub(*rest, 1));
        from = rest->capturedEnd();
    }
    if (found.size() != 1 || reader.gaveUp)
        return std::nullopt;
    return found.first();
}
} // namespace

MyVideoEntries ReadVideoListPage(const QByteArray& page)
{
    const std::optional<QString> text = PageTextWithoutComments(page);
    if (!text)
        return {};
    const ListPatterns& p = List();
    Reader reader{*text};
    const QString deleteToken = reader.FirstGroup(p.token);
    MyVideoEntries entries;
    reader.Each(p.table, [&](const QRegularExpressionMatch& table) {
        const QString tableText = table.captured(1);
        Reader inTable{tableText};
        inTable.Each(p.body, [&](const QRegularExpressionMatch& body) {
            const QString bodyText = body.captured(1);
            Reader inBody{bodyText};
            inBody.Each(p.row, [&](const QRegularExpressionMatch& row) {
                if (auto entry = ReadRow(row.captured(1), deleteToken, inBody.gaveUp))
                    entries.append(std::move(*entry));
                return !inBody.gaveUp;
            });
            inTable.gaveUp |= inBody.gaveUp;
            return !inTable.gaveUp;
        });
        reader.gaveUp |= inTable.gaveUp;
        return !reader.gaveUp;
    });
    return reader.gaveUp ? MyVideoEntries() : entries;
}

void ReadVideoInfoPage(const QByteArray& page, RYoutubeUploadParameter& record)
{
    const std::optional<QString> text = PageTextWithoutComments(page);
    if (!text)
        return;
    const InfoPatterns& p = Info();
    Reader reader{*text};
    QStringList tokens;
    reader.Each(p.token, [&](const QRegularExpressionMatch& match) {
        tokens.append(match.captured(1));
        return tokens.size() < 3;
    });
    if (!reader.gaveUp && (tokens.size() == 1 || tokens.size() == 2))
        record.SessionToken = tokens.last();
    // Title, description and tags are text the user reads and edits.
    const std::tuple<const QRegularExpression*, QString RYoutubeUploadParameter::*, bool> fields[] = {
        {&p.title, &RYoutubeUploadParameter::Title, true},
        {&p.description, &RYoutubeUploadParameter::Description, true},
        {&p.keywords, &RYoutubeUploadParameter::Keywords, true},
        {&p.currentStill, &RYoutubeUploadParameter::CurrentStillId, false},
        {&p.still, &RYoutubeUploadParameter::StillId, false},
    };
    for (const auto& [pattern, member, plain] : fields) {
        Reader field{*text};
        if (const auto value = OnlyMatch(field, *pattern); value && !field.gaveUp)
            record.*member = plain ? PlainPageText(*value) : *value;
    }
    Reader category{*text};
    if (const auto code = OnlyCategory(category))
        record.Category = *code;
}
