// clipfolio-cli search: runs the search scrapers and prints one result per
// line (site, id, title, file address, separated by tabs).
#include "cli/Command.h"
#include "core/app/UiInvoker.h"
#include "core/download/VideoCodes.h"
#include "core/download/VideoSites.h"
#include "core/search/KeywordSearch.h"
#include "core/search/SearchAddresses.h"
#include "core/search/SearchWebVideoToday.h"

#include <QCoreApplication>
#include <QTextStream>

#include <QRegularExpression>

#include <memory>
#include <vector>

#include <map>
#include <optional>

namespace {
const char* const kUsage = "[KEYWORD] [--engine youtube|yahoo|both] [--safe] "
                           "[--browse TYPE [--period P] [--category C]] [--max-pages N]";

struct SearchOptions {
    QString keyword;
    QString engine = "both";
    bool safe = false;
    QString browse, period = "Today", category = "All";
    int maxPages = 0; // 0: the scrapers' own limits
};

// A table's name as given, or the name whose code was given.
QString TableName(VideoCodeTable table, const QString& nameOrCode)
{
    const QString name = NameByCode(table, nameOrCode);
    return name.isEmpty() ? nameOrCode : name;
}

std::optional<SearchOptions> ParseOptions(QStringList args, QTextStream& err)
{
    SearchOptions options;
    const auto value = [&](const QString& flag) -> std::optional<QString> {
        if (args.isEmpty()) {
            err << "clipfolio-cli search: " << flag << " needs a value\n";
            return std::nullopt;
        }
        return args.takeFirst();
    };
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        std::optional<QString> given;
        if (arg == "--safe") {
            options.safe = true;
            continue;
        }
        if (!arg.startsWith("--")) {
            if (!options.keyword.isEmpty()) {
                err << "clipfolio-cli search: one keyword only (quote it)\n";
                return std::nullopt;
            }
            options.keyword = arg;
            continue;
        }
        if (!(given = value(arg)))
            return std::nullopt;
        bool ok = true;
        if (arg == "--engine")
            options.engine = *given;
        else if (arg == "--browse")
            options.browse = TableName(VideoListTypeTable, *given);
        else if (arg == "--period")
            options.period = TableName(VideoTimeTable, *given);
        else if (arg == "--category")
            options.category = TableName(VideoCategoryTable, *given);
        else if (arg == "--max-pages")
            options.maxPages = given->toInt(&ok);
        else
            ok = false;
        if (!ok || options.maxPages < 0) {
            err << "clipfolio-cli search: bad option " << arg << " " << *given << "\n";
            return std::nullopt;
        }
    }
    if (!QStringList{"youtube", "yahoo", "both"}.contains(options.engine)) {
        err << "clipfolio-cli search: --engine is youtube, yahoo or both\n";
        return std::nullopt;
    }
    if (options.browse.isEmpty() && options.keyword.trimmed().isEmpty()) {
        err << "clipfolio-cli search: give a keyword or --browse TYPE\n";
        return std::nullopt;
    }
    if (!options.browse.isEmpty()
        && (CodeByName(VideoListTypeTable, options.browse).isEmpty()
            || CodeByName(VideoTimeTable, options.period).isEmpty())) {
        err << "clipfolio-cli search: unknown list type or period (see clipfolio-cli codes)\n";
        return std::nullopt;
    }
    return options;
}

QString OneLine(QString text)
{
    return text.replace(QRegularExpression("\\s+"), " ").trimmed();
}

int RunSearch(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<SearchOptions> options = ParseOptions(args, err);
    if (!options)
        return 2;

    // Handlers run on this (the main) thread, inside the event loop below,
    // which starts once every search is in the table. The invoker comes
    // first: the searches (joined when the table goes) outlive no part of it.
    QtUiInvoker invoker(QCoreApplication::instance());
    struct Running {
        SearchThreadPtr<> search;
        int pages = 0;
    };
    std::map<int, Running> searches; // by serial
    std::size_t finished = 0;
    // Browse runs take --max-pages as their own limit; keyword searches are
    // stopped once they delivered that many pages.
    const bool stopAfterMaxPages = options->browse.isEmpty() && options->maxPages > 0;
    SearchHandlers handlers;
    handlers.OnSearchPage = [&](const TVideoSearchResults& results, int serial) {
        for (const TVideoSearchResult& r : results)
            out << r.sitetype << "\t" << r.vid << "\t" << OneLine(r.Title) << "\t" << r.fileurl << "\n";
        out.flush();
        Running& running = searches.at(serial);
        if (stopAfterMaxPages && ++running.pages >= options->maxPages)
            running.search->RequestStop();
    };
    handlers.OnSearchFinish = [&](TSearchThread&) {
        if (++finished == searches.size())
            QCoreApplication::quit();
    };

    if (!options->browse.isEmpty()) {
        const QStringList addresses =
            BrowseAddressesForChoice(YouTubeHost(), options->category, options->browse, options->period);
        searches[0].search = TSearchWebVideoToday::Start(addresses, 0, options->maxPages, handlers, invoker);
    } else {
        const QString keyword = EncodeKeyword(options->keyword.trimmed());
        if (options->engine != "yahoo")
            searches[0].search = TSearchWebVideo::Start(keyword, options->safe, 0, handlers, invoker);
        if (options->engine != "youtube")
            searches[1].search = TSearchYahooVideo::Start(keyword, options->safe, 1, handlers, invoker);
    }
    QCoreApplication::exec();
    return 0;
}

const CliCommandRegistration registration(
    "search", {kUsage,
               "Searches YouTube and/or Yahoo for a keyword, or reads a YouTube browse list; prints site, id, "
               "title and file address per result.",
               RunSearch});
} // namespace
