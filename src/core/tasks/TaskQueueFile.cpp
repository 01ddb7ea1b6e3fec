/*
 * Turns the task list into a versioned JSON document and back. Fields are listed once, in tables
 * of member pointers that WriteTexts and ReadTexts walk in both directions, so a field added to a
 * table is both written and read. Reading builds each task through NewTask, turns tasks that were
 * busy into Break and fills upload passwords from the saved accounts. A file that cannot be used
 * is renamed aside, so the caller's next save does not replace it.
 */
#include "core/tasks/TaskQueueFile.h"

#include "core/app/AtomicFile.h"
#include "core/app/DataFolder.h"
#include "core/upload/AccountStore.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Only this exact version is read. A larger value reports "written by a newer version"; a smaller
// or missing one (read as -1) reports "not a task queue".
constexpr int kQueueVersion = 1;

// The fields kept, each with its JSON name; one table serves both ways.
template <typename Record>
struct TextField {
    const char* name;
    QString Record::*member;
};
template <typename Record>
struct NumberField {
    const char* name;
    int Record::*member;
};

// The task's Password is not in this table, so it is neither written nor read here; TaskFrom looks
// it up separately.
const TextField<TvdwTaskItem> kTaskTexts[] = {
    {"Source", &TvdwTaskItem::Source},       {"VideoURL", &TvdwTaskItem::VideoURL},
    {"DownloadFile", &TvdwTaskItem::DownloadFile}, {"ConvertFile", &TvdwTaskItem::ConvertFile},
    {"DownloadExt", &TvdwTaskItem::DownloadExt}, {"TargetExt", &TvdwTaskItem::TargetExt},
    {"UserName", &TvdwTaskItem::UserName},
};
// kTaskTimes and kTaskTimeNames are parallel arrays matched by index, so both must keep the same
// length and order.
QDateTime TvdwTaskItem::*const kTaskTimes[] = {&TvdwTaskItem::DownloadBegin, &TvdwTaskItem::DownloadEnd,
                                                     &TvdwTaskItem::ConvertBegin, &TvdwTaskItem::ConvertEnd};
const char* const kTaskTimeNames[] = {"DownloadBegin", "DownloadEnd", "ConvertBegin", "ConvertEnd"};

const TextField<TOutputOptions> kOptionTexts[] = {
    {"FileName", &TOutputOptions::FileName},     {"FileExt", &TOutputOptions::FileExt},
    {"FileFormat", &TOutputOptions::FileFormat}, {"AudioCodec", &TOutputOptions::AudioCodec},
    {"VideoCodec", &TOutputOptions::VideoCodec}, {"FrameRate", &TOutputOptions::FrameRate},
    {"FrameSize", &TOutputOptions::FrameSize},   {"FrameAspectRatio", &TOutputOptions::FrameAspectRatio},
    {"ExtOptions", &TOutputOptions::ExtOptions},
};
const NumberField<TOutputOptions> kOptionNumbers[] = {
    {"AudioVolume", &TOutputOptions::AudioVolume},   {"AudioChannels", &TOutputOptions::AudioChannels},
    {"AudioSampleRate", &TOutputOptions::AudioSampleRate}, {"AudioBitrate", &TOutputOptions::AudioBitrate},
    {"VideoBitrate", &TOutputOptions::VideoBitrate}, {"TargetType", &TOutputOptions::TargetType},
    {"NormType", &TOutputOptions::NormType},         {"FallbackNorm", &TOutputOptions::FallbackNorm},
};

// Upload fields filled per session (token, key) come anew on every run.
const TextField<RYoutubeUploadParameter> kUploadTexts[] = {
    {"EditAddress", &RYoutubeUploadParameter::EditAddress},
    {"VideoId", &RYoutubeUploadParameter::VideoId},
    {"CurrentStillId", &RYoutubeUploadParameter::CurrentStillId},
    {"StillId", &RYoutubeUploadParameter::StillId},
    {"SubmitCommand", &RYoutubeUploadParameter::SubmitCommand},
    {"Keywords", &RYoutubeUploadParameter::Keywords},
    {"Title", &RYoutubeUploadParameter::Title},
    {"Description", &RYoutubeUploadParameter::Description},
    {"Category", &RYoutubeUploadParameter::Category},
    {"Language", &RYoutubeUploadParameter::Language},
    {"Privacy", &RYoutubeUploadParameter::Privacy},
    {"Spare11", &RYoutubeUploadParameter::Spare11},
    {"Spare12", &RYoutubeUploadParameter::Spare12},
    {"Spare13", &RYoutubeUploadParameter::Spare13},
    {"DateDay", &RYoutubeUploadParameter::DateDay},
    {"DateYear", &RYoutubeUploadParameter::DateYear},
    {"DateMonth", &RYoutubeUploadParameter::DateMonth},
    {"Spare17", &RYoutubeUploadParameter::Spare17},
    {"AllowComments", &RYoutubeUploadParameter::AllowComments},
    {"AllowCommentRatings", &RYoutubeUploadParameter::AllowCommentRatings},
    {"AllowResponses", &RYoutubeUploadParameter::AllowResponses},
    {"AllowEmbedding", &RYoutubeUploadParameter::AllowEmbedding},
    {"Spare22", &RYoutubeUploadParameter::Spare22},
    {"AllowRatings", &RYoutubeUploadParameter::AllowRatings},
    {"AllowSyndication", &RYoutubeUploadParameter::AllowSyndication},
    {"Spare25", &RYoutubeUploadParameter::Spare25},
    {"VideoFile", &RYoutubeUploadParameter::VideoFile},
};

// N comes from the array reference, so each table is walked whole without a separate count.
template <typename Record, size_t N>
void WriteTexts(QJsonObject& object, const Record& record, const TextField<Record> (&fields)[N])
{
    for (const auto& field : fields)
        object.insert(field.name, record.*field.member);
}
template <typename Record, size_t N>
void ReadTexts(const QJsonObject& object, Record& record, const TextField<Record> (&fields)[N])
{
    // A missing or non-string key keeps the member's current value, so absent fields keep what
    // NewTask or the default constructor gave them.
    for (const auto& field : fields)
        record.*field.member = object.value(field.name).toString(record.*field.member);
}

QJsonObject OptionsObject(const TOutputOptions& options)
{
    QJsonObject object;
    WriteTexts(object, options, kOptionTexts);
    for (const auto& field : kOptionNumbers)
        object.insert(field.name, options.*field.member);
    object.insert("DisableAudio", options.DisableAudio);
    object.insert("DisableVideo", options.DisableVideo);
    return object;
}

TOutputOptions OptionsFrom(const QJsonObject& object)
{
    TOutputOptions options;
    ReadTexts(object, options, kOptionTexts);
    // Numbers follow the same rule: a missing key keeps the TOutputOptions default.
    for (const auto& field : kOptionNumbers)
        options.*field.member = object.value(field.name).toInt(options.*field.member);
    // The two flags have no such fallback; a missing key reads as false.
    options.DisableAudio = object.value("DisableAudio").toBool();
    options.DisableVideo = object.value("DisableVideo").toBool();
    return options;
}

QJsonObject TaskObject(const TvdwTaskItem& task)
{
    QJsonObject object;
    object.insert("Kind", task.Kind);
    object.insert("State", task.State.load());
    // The 64-bit size is stored as decimal text, because a JSON number is held as a double and
    // loses precision above 2^53; toLongLong reads it back, giving 0 when it is absent or not a
    // number.
    object.insert("FileSize", QString::number(task.FileSize.load()));
    WriteTexts(object, task, kTaskTexts);
    for (size_t i = 0; i < std::size(kTaskTimes); ++i)
        object.insert(kTaskTimeNames[i], (task.*kTaskTimes[i]).toString(Qt::ISODateWithMs));
    object.insert("OutputOptions", OptionsObject(task.OutputOptions));
    QJsonObject upload;
    WriteTexts(upload, task.UploadParams, kUploadTexts);
    object.insert("UploadParams", upload);
    return object;
}

// The saved account's password, or empty: the sign-in then asks or fails.
QString SavedPassword(const QString& userName)
{
    // A blank account name skips the account store entirely.
    if (userName.trimmed().isEmpty())
        return {};
    QStringList names, encoded;
    ReadAccounts(names, encoded);
    const QString password = FindAccountPassword(names, encoded, userName);
    // A stored password is decoded with the user name; an account without one yields empty, and
    // nothing is decoded.
    return password.isEmpty() ? QString() : DecodePassword(password, userName);
}

std::unique_ptr<TvdwTaskItem> TaskFrom(const QJsonObject& object)
{
    auto task = NewTask();
    task->Kind = uint8_t(object.value("Kind").toInt());
    task->State = object.value("State").toInt();
    task->FileSize = object.value("FileSize").toString().toLongLong();
    ReadTexts(object, *task, kTaskTexts);
    for (size_t i = 0; i < std::size(kTaskTimes); ++i)
        task.get()->*kTaskTimes[i] = QDateTime::fromString(object.value(kTaskTimeNames[i]).toString(), Qt::ISODateWithMs);
    task->OutputOptions = OptionsFrom(object.value("OutputOptions").toObject());
    ReadTexts(object.value("UploadParams").toObject(), task->UploadParams, kUploadTexts);
    // A task saved in the middle of a step cannot resume, so it comes back as Break.
    if (IsBusy(*task))
        task->State = tsBreak;
    if (task->Kind & tkUpload)
        task->Password = SavedPassword(task->UserName);
    return task;
}

QString KeepAside(const QString& path)
{
    // The suffix carries the current time to the second. An empty result means the rename failed.
    const QString aside = path + ".damaged-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
    return QFile::rename(path, aside) ? aside : QString();
}
} // namespace

QString TaskQueuePath()
{
    return ProgramFolder() + "TaskQueue.json";
}

QByteArray TaskQueueBytes(const TaskList& list)
{
    QJsonArray tasks;
    {
        // The lock is held only while the objects are collected; JSON encoding runs after it is
        // released.
        auto lock = list.Acquire();
        for (const auto& task : list.Items())
            tasks.append(TaskObject(*task));
    }
    QJsonObject root;
    root.insert("version", kQueueVersion);
    root.insert("tasks", tasks);
    return QJsonDocument(root).toJson();
}

bool SaveTaskQueue(const TaskList& list, const QString& path)
{
    return WriteFileAtomically(path, TaskQueueBytes(list));
}

LoadedTaskQueue TaskQueueFromBytes(const QByteArray& bytes)
{
    LoadedTaskQueue loaded;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        // The parser's own error text takes priority; valid JSON that is not an object gets the
        // generic reason.
        loaded.problem = error.error != QJsonParseError::NoError ? error.errorString() : "not a task queue";
        return loaded;
    }
    const QJsonObject root = document.object();
    const int version = root.value("version").toInt(-1);
    if (version != kQueueVersion || !root.value("tasks").isArray()) {
        loaded.problem = version > kQueueVersion ? QString("written by a newer version (%1)").arg(version)
                                                 : QString("not a task queue");
        return loaded;
    }
    for (const QJsonValue& value : root.value("tasks").toArray())
        loaded.tasks.push_back(TaskFrom(value.toObject()));
    return loaded;
}

LoadedTaskQueue LoadTaskQueue(const QString& path)
{
    QFile file(path);
    // A missing file is not a problem: no tasks and an empty problem.
    if (!file.exists())
        return {};
    LoadedTaskQueue loaded;
    if (file.open(QIODevice::ReadOnly))
        loaded = TaskQueueFromBytes(file.readAll());
    else
        loaded.problem = file.errorString();
    file.close();
    // Kept aside in every case, so the next save cannot overwrite it.
    if (!loaded.problem.isEmpty()) {
        // When the rename fails, the message names the file's own path instead of a kept copy.
        const QString aside = KeepAside(path);
        loaded.problem = "The task queue was not used (" + loaded.problem + "); " +
                         (aside.isEmpty() ? "it stays at " + path : "it was kept as " + aside) + ".";
    }
    return loaded;
}
