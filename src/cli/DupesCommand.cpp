// clipfolio-cli dupes: finds duplicate files under folders and prints each
// group's files one per line, with a blank line after each group.
#include "cli/Command.h"
#include "core/duplicates/DuplicateExport.h"
#include "core/duplicates/ResultList.h"
#include "core/duplicates/ScanEngine.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>

#include <map>

namespace {
const std::map<QString, TypeFilter> kTypes = {
    {"all", TypeFilter::AllFiles},      {"documents", TypeFilter::Documents},
    {"pictures", TypeFilter::PicturesAndPhotos}, {"music", TypeFilter::Music},
    {"video", TypeFilter::VideoAndMovies}, {"zero", TypeFilter::ZeroSize}};

int Fail(const QString& message)
{
    QTextStream(stderr) << "clipfolio-cli dupes: " << message << "\n";
    return 2;
}

int RunDupes(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions({{"by-name", "Same name."},
                       {"by-content", "Same size and bytes."},
                       {"type", "Type filter.", "TYPE", "video"},
                       {"same-size", "Members have the first one's size."},
                       {"same-date", "Members have the first one's modification time."},
                       {"min-kb", "Skip files smaller than N kilobytes.", "N"},
                       {"skip-empty", "Skip empty files."},
                       {"no-protect-folders", "Scan the system folders too."},
                       {"no-protect-files", "Scan *.sys, *.ocx, *.drv and *.dll files too."},
                       {"export", "Also write the list as an HTML page.", "FILE"}});
    if (!parser.parse(QStringList("dupes") + args))
        return Fail(parser.errorText());

    DuplicateScanEngine engine;
    ScanOptions& options = engine.Options;
    if (parser.isSet("by-content"))
        options.Criterion = ScanCriterion::SameByte;
    const auto type = kTypes.find(parser.value("type"));
    if (type == kTypes.end())
        return Fail("unknown type \"" + parser.value("type") + "\"");
    if (type->second == TypeFilter::ZeroSize)
        ChooseZeroSizeFiles(options);
    options.Type = type->second;
    options.SameSize = parser.isSet("same-size");
    options.SameDate = parser.isSet("same-date");
    options.SkipEmpty = options.SkipEmpty || parser.isSet("skip-empty");
    options.ProtectSystemFolders = !parser.isSet("no-protect-folders");
    options.ProtectSystemFiles = !parser.isSet("no-protect-files");
    if (parser.isSet("min-kb")) {
        bool ok = false;
        options.SizeLimitKb = parser.value("min-kb").toInt(&ok);
        if (!ok || options.SizeLimitKb < 1 || options.SizeLimitKb > 1000000)
            return Fail("--min-kb takes a number from 1 to 1000000");
        options.SizeLimit = true;
    }

    const QStringList folders = parser.positionalArguments();
    if (folders.isEmpty())
        return Fail("no folder given");
    std::vector<FolderTreeNode> tree;
    for (const QString& folder : folders) {
        if (!QFileInfo(folder).isDir())
            return Fail("\"" + folder + "\" is not a folder");
        tree.push_back({1, true, false, {folder, folder.endsWith('/') ? folder : folder + "/"}});
    }
    engine.RunScan(tree);

    DuplicateResultList list;
    list.Build(engine.Groups(), options.Criterion);
    QTextStream out(stdout);
    for (int row = 0; row < int(list.Rows().size()); ++row) {
        if (row > 0 && list.Rows()[size_t(row)].Kind == rkGroupHeader)
            out << "\n";
        if (list.Rows()[size_t(row)].Kind == rkFile)
            out << list.FilePath(row) << "\n";
    }
    if (!list.Rows().empty())
        out << "\n";
    out.flush();

    if (parser.isSet("export") && !list.Rows().empty()) {
        QString error;
        if (!ExportDuplicateList(parser.value("export"), list, QDateTime::currentDateTime(), &error))
            return Fail("cannot write \"" + parser.value("export") + "\": " + error);
    }
    return 0;
}

const CliCommandRegistration registration(
    "dupes",
    {"[--by-name|--by-content] [--type all|documents|pictures|music|video|zero] [--same-size] [--same-date] "
     "[--min-kb N] [--skip-empty] [--no-protect-folders] [--no-protect-files] [--export FILE] DIR...",
     "Prints groups of duplicate files, one path a line, a blank line after each group.", RunDupes});
} // namespace
