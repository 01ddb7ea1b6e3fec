#pragma once
#include "core/app/Cancellable.h"
#include "core/convert/OutputOptions.h"
#include "core/upload/UploadParameter.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

// Kind bits of a task.
enum : uint8_t { tkDownload = 1, tkConvert = 2, tkUpload = 4 };

// State codes.
enum TaskState : int32_t {
    tsReady = 0,
    tsAnalyzing = 1,
    tsDownloading = 10,
    tsDownloaded = 20,
    tsConverting = 30,
    tsConverted = 40,
    tsLogining = 50,
    tsLogined = 60,
    tsUploading = 70,
    tsUploaded = 80,
    tsFinished = 100,
    tsBreak = 200,
    tsFailed = 300,
    tsDownloadFailed = 301,
    tsConvertFailed = 302,
    tsLoginFailed = 303,
    tsUploadFailed = 304,
};

// One queued piece of work. The list owns it once added. The numbers the
// runner updates while the UI reads them are atomic; the references are
// read and written under the task list's lock.
struct TvdwTaskItem {
    int32_t Row = -1;
    uint8_t Kind = 0;
    QString Source;
    std::atomic<int64_t> FileSize{0};
    std::atomic<int32_t> State{tsReady};
    std::atomic<int64_t> ProgressMax{0};
    std::atomic<int64_t> Progress{0};
    QString VideoURL;
    QString DownloadFile;
    QDateTime DownloadBegin;
    QDateTime DownloadEnd;
    QString DownloadFailure; // why the file transfer failed; empty when it did not
    QString ConvertFile;
    QString DownloadExt;
    QString TargetExt;
    TOutputOptions OutputOptions;
    QDateTime ConvertBegin;
    QDateTime ConvertEnd;
    std::shared_ptr<Cancellable> Converter;
    QString UserName;
    QString Password;
    RYoutubeUploadParameter UploadParams;
    std::shared_ptr<Cancellable> UploadConnection;
    std::shared_ptr<Cancellable> LoginConnection;
};

std::unique_ptr<TvdwTaskItem> NewTask();

// A task's Cancellable references (Converter, UploadConnection,
// LoginConnection) are set by the runner's thread and read by the UI thread;
// these calls make that safe. They take a lock of their own and call nothing
// while holding it, so they may be used with or without the list lock.
std::shared_ptr<Cancellable> LoadTaskReference(const std::shared_ptr<Cancellable>& ref);
void StoreTaskReference(std::shared_ptr<Cancellable>& ref, std::shared_ptr<Cancellable> value);

QString StateText(int32_t code);

bool IsBusy(const TvdwTaskItem& task);
bool IsDone(const TvdwTaskItem& task);
bool IsFailed(const TvdwTaskItem& task);
bool IsBroken(const TvdwTaskItem& task);

// Ready when State > 0. Break when Ready or busy; other states stay.
void ResetTask(TvdwTaskItem& task);
void BreakTask(TvdwTaskItem& task);
