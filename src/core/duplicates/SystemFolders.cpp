/*
 * Lists the operating system's trees and tests whether a folder lies inside one by comparing
 * slash-terminated prefixes.
 */
#include "core/duplicates/SystemFolders.h"

QStringList SystemFolders()
{
    return {"/proc", "/sys",  "/dev",  "/run",    "/boot",  "/usr",    "/etc",
            "/bin",  "/sbin", "/lib",  "/lib32",  "/lib64", "/libx32", "/var/lib"};
}

bool IsProtectedFolder(const QString& folder, const QStringList& protectedFolders)
{
    const QString path = folder.endsWith('/') ? folder : folder + "/";
    for (const QString& root : protectedFolders) {
        // Both sides end in "/", so "/usr" matches "/usr/" and "/usr/share/" but not "/usrdata/".
        const QString prefix = root.endsWith('/') ? root : root + "/";
        if (path.startsWith(prefix))
            return true;
    }
    return false;
}
