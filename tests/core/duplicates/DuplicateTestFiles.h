#pragma once
#include "core/app/FileNameBytes.h"
#include "core/duplicates/ScanRecords.h"
#include "support/TempEnvironment.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Files for duplicate-finder tests, all inside the test's temp folder.
class DuplicateFilesTest : public TempEnvironmentTest {
protected:
    // Absolute folder under the temp root, created, with trailing "/".
    QString Folder(const QString& relative = {}) const
    {
        const QString path = env.Root() + "files/" + relative;
        QDir().mkpath(path);
        return path.endsWith('/') ? path : path + "/";
    }

    QString Write(const QString& relative, const QByteArray& bytes, const QDateTime& modified = {}) const
    {
        const QString path = Folder() + relative;
        QDir().mkpath(QFileInfo(path).path());
        // By its bytes: a name need not be UTF-8 (see PathFromBytes).
        QFile file;
        EXPECT_TRUE(file.open(::open(PathBytes(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644),
                              QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        EXPECT_EQ(file.write(bytes), bytes.size());
        file.close();
        if (modified.isValid())
            SetModified(path, modified);
        return path;
    }

    static void SetModified(const QString& path, const QDateTime& time)
    {
        const qint64 ms = time.toMSecsSinceEpoch();
        const timespec times[2] = {{ms / 1000, (ms % 1000) * 1000000}, {ms / 1000, (ms % 1000) * 1000000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, PathBytes(path).constData(), times, 0), 0);
    }

    static QByteArray Read(const QString& path)
    {
        const int fd = ::open(PathBytes(path).constData(), O_RDONLY | O_CLOEXEC);
        QFile file;
        return fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) ? file.readAll()
                                                                                           : QByteArray();
    }

    // A ticked folder node, descending unless its children are loaded.
    static FolderTreeNode Node(const QString& path, int level = 2, bool ticked = true, bool loaded = false)
    {
        return {level, ticked, loaded, {QFileInfo(path).fileName(), path}};
    }

    // Groups of two or more members as sorted lists of paths relative to
    // Folder(), sorted, for comparisons that do not depend on listing order.
    QList<QStringList> GroupsOf(const std::vector<TSearchStat>& groups) const
    {
        QList<QStringList> result;
        for (const TSearchStat& group : groups) {
            if (group.Count() < 2)
                continue;
            QStringList members;
            for (const TScanResult& member : group.Items)
                members << member.FullPath().mid(Folder().size());
            members.sort();
            result << members;
        }
        std::sort(result.begin(), result.end());
        return result;
    }
};
