#include "core/download/UpdateCheck.h"

#include "core/app/DataFolder.h"
#include "core/app/IniFile.h"
#include "core/app/SiteHosts.h"
#include "core/download/FetchUrl.h"
#include "core/download/HttpSink.h"

#include <QFile>

namespace {
const QString kUpdatePath = "/products/multimedia/kestrix-clipfolio/update/";

// Version numbers are decimal numbers; an empty value counts as 0.
std::optional<double> VersionNumber(const QString& text)
{
    bool ok = false;
    const double value = (text.isEmpty() ? QStringLiteral("0") : text).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The application's plain GET (http only, redirections followed, the fixed
// request headers, a Location named by a failed answer tried next), within
// the time limit when one is given. failure receives why it failed.
bool GetMakerFile(const QString& address, QByteArray& body, QString& failure,
                  std::chrono::milliseconds timeLimit = {})
{
    HttpClient client;
    client.SetFollowRedirects(true);
    client.SetTotalTimeout(int(timeLimit.count()));
    MemorySink sink;
    if (!FetchUrl(&client, address, sink, false, &failure))
        return false;
    body = sink.TakeData();
    return true;
}
} // namespace

QString UpdateFolderAddress()
{
    return MakerAddress(kUpdatePath);
}

bool IsNewerVersion(const QString& downloaded, const QString& installed)
{
    return QString::compare(downloaded, installed, Qt::CaseSensitive) > 0;
}

std::optional<QString> DownloadLatestVersion(std::chrono::milliseconds timeLimit)
{
    QByteArray body;
    QString failure;
    if (!GetMakerFile(UpdateFolderAddress() + "Update.ini", body, failure, timeLimit))
        return std::nullopt;
    const QString path = ProgramFolder() + "Update.ini";
    QFile file(path);
    // Written over the old file from its start without truncating it: a
    // shorter download leaves the old tail behind, after the new [Version].
    if (!file.open(QIODevice::ReadWrite) || file.write(body) != body.size())
        return std::nullopt;
    file.close();
    return IniFile(path).ReadString("Version", "Ver", QString());
}

QStringList FilesNeedingUpdate(const QString& downloadedList, const QString& localList, QString* error)
{
    const IniFile remote(downloadedList);
    const IniFile local(localList);
    const QStringList localNames = local.ReadSection("FileVersion");
    QStringList needed;
    for (const QString& name : remote.ReadSection("FileVersion")) {
        const QString remoteText = remote.ReadString("FileVersion", name, QString());
        const auto remoteVersion = VersionNumber(remoteText);
        if (!remoteVersion) {
            if (error)
                *error = "'" + remoteText + "' is not a valid floating point value";
            return {};
        }
        if (!localNames.contains(name, Qt::CaseInsensitive)) {
            needed << name;
            continue;
        }
        const auto localVersion = VersionNumber(local.ReadString("FileVersion", name, QString()));
        if (localVersion && *localVersion < *remoteVersion)
            needed << name;
    }
    return needed;
}

ManualUpdateResult CheckForFileUpdates()
{
    ManualUpdateResult result;
    QByteArray body;
    // Folder address (ending in "/") + "/" + file name: the maker's site
    // accepts the doubled slash.
    if (!GetMakerFile(UpdateFolderAddress() + "/" + "Update.VerInfo", body, result.checkFailure))
        return result;
    const QString saved = ProgramFolder() + "Update.VerInfo";
    QFile file(saved);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(body) != body.size()) {
        result.checkFailure = "Cannot write " + saved + ": " + file.errorString();
        return result;
    }
    file.close();
    const QStringList needed = FilesNeedingUpdate(saved, ProgramFolder() + "update.ini", &result.error);
    QFile::remove(saved);
    result.updateNeeded = result.error.isEmpty() && !needed.isEmpty();
    return result;
}
