// clipfolio-cli dupes: finds duplicate files under folders and prints each
// group's files one per line, with a blank line after each group.
#include "cli/Command.h"
#include "core/app/FileNameBytes.h"
#include "core/duplicates/DuplicateExport.h"
#include "core/duplicates/FileStatus.h"
#include "core/duplicates/ResultList.h"
#include "core/duplicates/ScanEngine.h"

#include <QDateTime>
#include <QTextStream>

#include <cstdlib>
#include <map>

namespace {
// The keys here serve twice: as the parser's choices, through TypeNames, and as the lookup keys in
// RunDupes.
const std::map<QString, TypeFilter> kTypes = {
    {"all", TypeFilter::AllFiles},      {"documents", TypeFilter::Documents},
    {"pictures", TypeFilter::PicturesAndPhotos}, {"music", TypeFilter::Music},
    {"video", TypeFilter::VideoAndMovies}, {"zero", TypeFilter::ZeroSize}};

// A std::map iterates in key order, so the choices come out sorted: all, documents, music,
// pictures, video, zero.
QStringList TypeNames()
{
    QStringList names;
    for (const auto& [name, type] : kTypes)
        names << name;
    return names;
}

// The folder a DIR argument names: a symbolic link given here is followed
// (links inside the folders are not). Empty when it names no folder.
QString FolderOfArgument(const QString& argument)
{
    const FileStatus status = ReadFileStatus(argument);
    if (status.IsFolder)
        return argument;
    if (!status.IsSymbolicLink)
        return {};
    // realpath with a null buffer allocates the result, which is freed below. It resolves every
    // link in the path, not only the last one.
    char* target = ::realpath(PathBytes(argument).constData(), nullptr);
    if (!target)
        return {};
    const QString folder = PathFromBytes(target);
    std::free(target);
    // A link to a file, or a link whose target fails to resolve, gives an empty result.
    return ReadFileStatus(folder).IsFolder ? folder : QString();
}

int RunDupes(const CliArguments& args)
{
    DuplicateScanEngine engine;
    ScanOptions& options = engine.Options;
    if (args.IsSet("by-content"))
        options.Criterion = ScanCriterion::SameByte;
    // find does not return end: the parser takes only the declared choices, and the default
    // "video" fills in when --type is absent.
    const auto type = kTypes.find(args.Value("type"));
    // The zero-size choices are applied before Type is set.
    if (type->second == TypeFilter::ZeroSize)
        ChooseZeroSizeFiles(options);
    options.Type = type->second;
    options.SameSize = args.IsSet("same-size");
    options.SameDate = args.IsSet("same-date");
    // A SkipEmpty already on in the options stays on; the switch can only add it.
    options.SkipEmpty = options.SkipEmpty || args.IsSet("skip-empty");
    options.ProtectSystemFolders = !args.IsSet("no-protect-folders");
    options.ProtectSystemFiles = !args.IsSet("no-protect-files");
    if (args.IsSet("min-kb")) {
        // The declared integer range 1 to 1000000 makes this cast exact.
        options.SizeLimitKb = int(args.Number("min-kb"));
        options.SizeLimit = true;
    }

    std::vector<FolderTreeNode> tree;
    // Every DIR is checked before the scan starts. The first one that is not a folder exits 2, and
    // nothing is scanned.
    for (const QString& argument : args.Positional()) {
        const QString folder = FolderOfArgument(argument);
        if (folder.isEmpty())
            return args.Bad("\"" + EscapedPath(argument) + "\" is not a folder");
        // The second path always ends in "/", so "/home/a" becomes "/home/a/".
        tree.push_back({1, true, false, {folder, folder.endsWith('/') ? folder : folder + "/"}});
    }
    engine.RunScan(tree);

    DuplicateResultList list;
    list.Build(engine.Groups(), options.Criterion);
    QTextStream out(stdout);
    for (int row = 0; row < int(list.Rows().size()); ++row) {
        // A blank line goes before every group header except the first, and one more goes after
        // the loop, so each group ends with a blank line. Header rows themselves are never
        // printed.
        if (row > 0 && list.Rows()[size_t(row)].Kind == rkGroupHeader)
            out << "\n";
        if (list.Rows()[size_t(row)].Kind == rkFile)
            out << EscapedPath(list.FilePath(row)) << "\n";
    }
    if (!list.Rows().empty())
        out << "\n";
    out.flush();

    // With no duplicates there are no rows, and no export file is written.
    if (args.IsSet("export") && !list.Rows().empty()) {
        QString error;
        if (!ExportDuplicateList(args.Value("export"), list, QDateTime::currentDateTime(), &error)) {
            QTextStream(stderr) << "clipfolio-cli dupes: cannot write \"" << EscapedPath(args.Value("export"))
                                << "\": " << error << "\n";
            // The list has already been printed by the time this returns 1.
            return kExitFailed;
        }
    }
    return kExitDone;
}

const CliCommandRegistration registration(
    "dupes",
    {.Arguments = "DIR...",
     .Summary = "Prints groups of duplicate files, one path a line, a blank line after each group.",
     .Options = {{"by-name", "", "Same name (the default)."},
                 {"by-content", "", "Same size and bytes."},
                 {"type", "TYPE", "Type filter.", TypeNames(), {}, "video"},
                 {"same-size", "", "Members have the first one's size."},
                 {"same-date", "", "Members have the first one's modification time."},
                 {"min-kb", "N", "Skips files smaller than N kilobytes.", {}, CliNumberRange{1, 1000000}},
                 {"skip-empty", "", "Skips empty files."},
                 {"no-protect-folders", "", "Scans the system folders too."},
                 {"no-protect-files", "", "Scans *.sys, *.ocx, *.drv and *.dll files too."},
                 {"export", "FILE", "Also writes the list as an HTML page."}},
     .MinArguments = 1,
     .Run = RunDupes,
     .Notes = "Paths are printed escaped so that each takes one line: a backslash as \\\\, a line break as \\n, "
              "a tab as \\t, other control characters and bytes that are not UTF-8 as \\xHH.\n"
              "A symbolic link given as DIR is followed (the paths printed are those of the folder it points to); "
              "links inside the folders are not followed."});
} // namespace
