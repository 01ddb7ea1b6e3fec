/*
 * Small helpers that keep the window's rules for scan options in one place.
 */
#include "core/duplicates/ScanOptions.h"

void ResetScanOptions(ScanOptions& options)
{
    ScanOptions fresh;
    fresh.SkipEmpty = options.SkipEmpty;
    fresh.ProtectSystemFolders = options.ProtectSystemFolders;
    fresh.ProtectSystemFiles = options.ProtectSystemFiles;
    // The whole struct is replaced, so every other field takes its default.
    options = fresh;
}

void ChooseZeroSizeFiles(ScanOptions& options)
{
    options.Type = TypeFilter::ZeroSize;
    options.Criterion = ScanCriterion::SameByte;
    options.SkipEmpty = false;
}

QString CriterionCaption(ScanCriterion criterion)
{
    return criterion == ScanCriterion::SameName ? "Scan for same name" : "Scan for same byte";
}
