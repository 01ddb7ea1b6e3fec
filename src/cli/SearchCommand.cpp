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
#include <QRegularExpression>
#include <QTextStream>

#include <map>
#include <memory>
#include <vector>

namespace {
struct SearchOptions {
    QString keyword;
    QString engine;
    bool safe = false;
    QString browse, period, category;
    int maxPages = 0; // 0: the scrapers' own limits
};

// A table's name as given, or the name whose code was given.
QString TableName(VideoCodeTable table, const QString& nameOrCode)
{
    const QString name = NameByCode(table, nameOrCode);
    return name.isEmpty() ? nameOrCode : name;
}

// Empty when the arguments are fine, else what is wrong with them.
QString ReadOptions(const CliArguments& args, SearchOptions& options)
{
    if (!args.Positional().isEmpty())
        options.keyword = args.Positional()[0];
    options.engine = args.Value("engine");
    options.safe = args.IsSet("safe");
    if (args.IsSet("browse"))
        options.browse = TableName(VideoListTypeTable, args.Value("browse"));
    options.period = TableName(VideoTimeTable, args.Value("period"));
    options.category = TableName(VideoCategoryTable, args.Value("category"));
    if (args.IsSet("max-pages"))
        options.maxPages = int(args.Number("max-pages"));
    if (options.browse.isEmpty() && options.keyword.trimmed().isEmpty())
        return "give a keyword or --browse TYPE";
    if (!options.browse.isEmpty()
        && (CodeByName(VideoListTypeTable, options.browse).isEmpty()
            || CodeByName(VideoTimeTable, options.period).isEmpty()))
        return "unknown list type or period (see clipfolio-cli codes)";
    return {};
}

QString OneLine(QString text)
{
    return text.replace(QRegularExpression("\\s+"), " ").trimmed();
}

int RunSearch(const CliArguments& args)
{
    QTextStream out(stdout);
    SearchOptions options;
    if (const QString problem = ReadOptions(args, options); !problem.isEmpty())
        return args.Bad(problem);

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
    const bool stopAfterMaxPages = options.browse.isEmpty() && options.maxPages > 0;
    SearchHandlers handlers;
    handlers.OnSearchPage = [&](const TVideoSearchResults& results, int serial) {
        for (const TVideoSearchResult& r : results)
            out << r.sitetype << "\t" << r.vid << "\t" << OneLine(r.Title) << "\t" << r.fileurl << "\n";
        out.flush();
        Running& running = searches.at(serial);
        if (stopAfterMaxPages && ++running.pages >= options.maxPages)
            running.search->RequestStop();
    };
    // When no page at all could be read, the run failed; pages read that
    // hold no result are no failure.
    int pagesRead = 0;
    bool requestFailed = false;
    handlers.OnSearchFinish = [&](TSearchThread& sender) {
        pagesRead += sender.PagesRead();
        if (!sender.LastFailure().isEmpty()) {
            requestFailed = true;
            QTextStream(stderr) << "clipfolio-cli search: " << sender.LastFailure() << "\n";
        }
        if (++finished == searches.size())
            QCoreApplication::quit();
    };

    if (!options.browse.isEmpty()) {
        const QStringList addresses =
            BrowseAddressesForChoice(YouTubeHost(), options.category, options.browse, options.period);
        searches[0].search = TSearchWebVideoToday::Start(addresses, 0, options.maxPages, handlers, invoker);
    } else {
        const QString keyword = EncodeKeyword(options.keyword.trimmed());
        if (options.engine != "yahoo")
            searches[0].search = TSearchWebVideo::Start(keyword, options.safe, 0, handlers, invoker);
        if (options.engine != "youtube")
            searches[1].search = TSearchYahooVideo::Start(keyword, options.safe, 1, handlers, invoker);
    }
    QCoreApplication::exec();
    return pagesRead == 0 && requestFailed ? kExitFailed : kExitDone;
}

const CliCommandRegistration registration(
    "search",
    {.Arguments = "[KEYWORD]",
     .Summary = "Searches YouTube and/or Yahoo for a keyword, or reads a YouTube browse list; prints site, id, "
                "title and file address per result.",
     .Options = {{"engine", "ENGINE", "Where to search for the keyword.", {"youtube", "yahoo", "both"}, {}, "both"},
                 {"safe", "", "Asks for the safe search."},
                 {"browse", "TYPE", "Reads a browse list instead (a name or code of clipfolio-cli codes)."},
                 {"period", "P", "Period of the browse list (name or code).", {}, {}, "Today"},
                 {"category", "C", "Category of the browse list (name or code).", {}, {}, "All"},
                 {"max-pages", "N", "Stops after N pages (0: the sites' own limits).", {}, CliNumberRange{0, 1000000}}},
     .MaxArguments = 1,
     .Run = RunSearch,
     .Notes = "A page request that fails is reported on standard error. Exits 1 when no page could be read "
              "at all; pages that hold no result are no failure."});
} // namespace
