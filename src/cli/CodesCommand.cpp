// clipfolio-cli codes: lists the site's category, browse list and period codes.
#include "cli/Command.h"
#include "core/download/VideoCodes.h"

#include <QTextStream>

namespace {
// RunCodes ignores its arguments: the registration sets MaxArguments to 0, so the parser has
// already refused any positional argument before this runs.
int RunCodes(const CliArguments&)
{
    QTextStream out(stdout);
    const std::pair<const char*, VideoCodeTable> tables[] = {
        {"category", VideoCategoryTable}, {"list", VideoListTypeTable}, {"period", VideoTimeTable}};
    // Each row prints as kind, code and name separated by tabs, with the tables in the order
    // category, list, period and each table's rows in their own order.
    for (const auto& [kind, table] : tables)
        for (const auto& row : table)
            out << kind << "\t" << row.Code << "\t" << row.Name << "\n";
    return 0;
}

const CliCommandRegistration registration(
    "codes", {.Summary = "Prints the video category, browse list and period codes (kind, code, name).",
              .MaxArguments = 0,
              .Run = RunCodes});
} // namespace
