#pragma once
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The two update checks against the maker's web site. Both block the
// calling (UI) thread while they download.

// The installed version is older when the downloaded text sorts after it,
// character by character (so "2009.1.10" does not beat "2009.1.9").
bool IsNewerVersion(const QString& downloaded, const QString& installed);

// Start-up check: downloads the maker's "Update.ini" over the one in the
// program folder (written from its start, not truncated) and returns its
// [Version] Ver value; nullopt when the download fails or takes longer than
// the time limit (start-up must not hang on the maker's site).
inline constexpr std::chrono::milliseconds kStartupCheckTimeLimit{10'000};
std::optional<QString> DownloadLatestVersion(std::chrono::milliseconds timeLimit = kStartupCheckTimeLimit);

// The files of a downloaded list (section "FileVersion": file name = version
// number, "0" when empty) that the local list lacks (names compared without
// regard to case) or holds with a smaller number. error receives the
// platform's message when a downloaded version is not a number.
QStringList FilesNeedingUpdate(const QString& downloadedList, const QString& localList, QString* error);

struct ManualUpdateResult {
    bool updateNeeded = false;
    QString error;        // not empty: the check ended with this error
    QString checkFailure; // not empty: the maker's list could not be had, and why
};
// Manual check: downloads the maker's "Update.VerInfo" into the program
// folder, compares it with the program folder's "update.ini" and deletes it
// again. A failed download is a check that could not be made, not "no
// update".
ManualUpdateResult CheckForFileUpdates();

// The maker's update folder address, as passed to the file updater.
QString UpdateFolderAddress();
