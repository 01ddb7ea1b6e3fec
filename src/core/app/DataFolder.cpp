/*
 * Works out the application's folders from the environment: CLIPFOLIO_HOME wins, then the
 * executable's own folder when it is usable, then the XDG data folder. Configuration always goes
 * under the XDG config folder, and each result ends in a slash.
 */
#include "core/app/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace {

QString WithSlash(QString path)
{
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

QString ExecutableFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read the folder is empty, and DefaultProgramFolder then takes the
    // XDG fallback.
    if (ec)
        return {};
    return QString::fromStdString(exe.parent_path().string());
}

QString XdgFolder(const char* variable, const char* fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    // A variable that is set but empty falls back just like an unset one.
    if (!value.isEmpty())
        return value;
    return QDir::homePath() + "/" + fallbackUnderHome;
}

} // namespace

QString ProgramFolder()
{
    const QString home = qEnvironmentVariable("CLIPFOLIO_HOME");
    if (!home.isEmpty())
        return WithSlash(home);
    return DefaultProgramFolder(ExecutableFolder());
}

QString DefaultProgramFolder(const QString& executableFolder)
{
    // An installed program sits in a "bin" folder shared with other programs
    // (and writable when root runs it): its data never goes there.
    const QFileInfo folder(executableFolder);
    if (!executableFolder.isEmpty() && folder.fileName() != "bin" && folder.isWritable())
        return WithSlash(executableFolder);
    return WithSlash(XdgFolder("XDG_DATA_HOME", ".local/share") + "/kestrix-clipfolio");
}

bool EnsureProgramFolderLayout()
{
    const QDir root(ProgramFolder());
    bool ok = root.mkpath(".");
    for (const char* sub : {"DlTemp", "Capture", "SnapShot", "Temp"})
        ok = root.mkpath(sub) && ok;
    return ok;
}

QString ConfigFolder()
{
    return WithSlash(XdgFolder("XDG_CONFIG_HOME", ".config") + "/kestrix-clipfolio");
}
