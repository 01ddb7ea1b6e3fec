#pragma once
#include <QString>
#include <QStringList>

struct ConversionSettings;

// The output formats offered by the add task dialog and the capture window:
// each entry is the extension, "\" and a description.
const QStringList& OutputFormatList();
// The entry selected when the add task dialog opens.
inline constexpr int DefaultOutputFormatIndex = 12; // ".mp4\iPod PSP iPhone Video"
// The extension of an entry: its text before the "\".
QString OutputFormatExt(const QString& entry);
// Index of the entry with this extension (exact match), -1 when none.
int OutputFormatIndexOfExt(const QString& ext);

// Extensions whose muxer the converter names itself (".mp4" appears twice).
const QStringList& OutputFormatExts();
// FileFormat for an extension: the matching entry of OutputFormatExts
// (letter case ignored) without its dot, otherwise empty.
QString FileFormatForExt(const QString& ext);

struct TOutputOptions;
// What the add task dialog adds to the settings' options for an output
// file: its path, its extension, and for GIF the RGB picture format.
void CompleteOutputOptions(TOutputOptions& options, const QString& convertFile, const QString& ext);

// Resets the settings to their defaults, then sets what the format needs.
void FormatPresets(ConversionSettings& settings, const QString& ext);
