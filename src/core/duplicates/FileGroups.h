#pragma once
#include <QString>

// The built-in groups of file extensions: four type filters of the duplicate
// scan and the protected system files.
enum FileGroup : int {
    fgDocuments = 0,
    fgPictures = 1,
    fgMusic = 2,
    fgVideo = 3,
    fgSystem = 4,
};

// True when the extension of fileName (from the last "." after the last "/",
// dot included, ASCII letters lowered) is in the group's list. A name without
// such a dot, or an unknown group number, is in no group.
bool InFileGroup(int group, const QString& fileName);
