#pragma once
#include <QString>

// What the duplicate scan compares: names, or sizes and contents.
enum class ScanCriterion { SameName, SameByte };

// The type filter of the scan, in the order of its radio buttons.
enum class TypeFilter { AllFiles, Documents, PicturesAndPhotos, Music, VideoAndMovies, ZeroSize };

// The options of a duplicate scan, with the window's defaults.
struct ScanOptions {
    ScanCriterion Criterion = ScanCriterion::SameName;
    bool SameSize = false;
    bool SameDate = false;
    TypeFilter Type = TypeFilter::VideoAndMovies;
    bool SizeLimit = false;  // "When files size less than"
    int SizeLimitKb = 1024;  // 1 to 1000000
    bool SkipEmpty = false;
    bool ProtectSystemFolders = true;
    bool ProtectSystemFiles = true;

    bool operator==(const ScanOptions&) const = default;
};

// Back and Finish: every option returns to its default except "Skip zero-size
// files" and the two protection options.
void ResetScanOptions(ScanOptions& options);

// Choosing "Zero-size files" also chooses "Scan for same byte" and clears
// "Skip zero-size files".
void ChooseZeroSizeFiles(ScanOptions& options);

// "Scan for same name" or "Scan for same byte".
QString CriterionCaption(ScanCriterion criterion);
