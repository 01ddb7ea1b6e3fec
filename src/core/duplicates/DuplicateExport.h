#pragma once
#include "core/duplicates/ResultList.h"

#include <QDate>
#include <QDateTime>
#include <QString>

extern const char* const kExportTitle; // "Twinsweep - Export"

// "DuplicateFile_" + yyyymmdd + ".html", the save dialog's proposal.
QString DefaultExportFileName(const QDate& today);
// "Data has been exported to " + file.
QString ExportDoneText(const QString& file);

// Writes the result list, as it shows it and in its order, as an HTML page
// (UTF-8, lines ended by CR LF) dated `now`. The texts inserted are escaped
// and the links are file URLs, so no file name can add markup to the page.
// The file is replaced as a whole: when writing fails the old one stays and
// *error says why.
bool ExportDuplicateList(const QString& file, const DuplicateResultList& list, const QDateTime& now,
                         QString* error);
