/*
 * Copies each built-in picture that is missing from the program folder out of the compiled-in
 * resource; a file already there, possibly one the user replaced, stays untouched.
 */
#include "ui/app/ProgramPictures.h"

#include "core/app/DataFolder.h"
#include "core/app/Log.h"

#include <QFile>
#include <QSaveFile>

static void InitProgramResource()
{
    // The pictures are compiled in with the skin.
    Q_INIT_RESOURCE(skin);
}

void EnsureProgramPictures()
{
    InitProgramResource();
    for (const QString& name : {kPlaceholderPictureFile, kBusyPictureFile}) {
        const QString target = ProgramFolder() + name;
        if (QFile::exists(target))
            continue;
        QFile source(":/program/" + name);
        QSaveFile out(target);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // copy leaves no half-written picture.
        if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(source.readAll()) < 0
            || !out.commit())
            AddLogLine("Cannot write " + target + ": " + out.errorString());
    }
}
