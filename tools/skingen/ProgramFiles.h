#pragma once
#include <QByteArray>
#include <QString>

#include <vector>

// Files the application writes into its data folder when they are missing,
// so that a user may replace them: the thumbnail placeholder "VideoImg.jpg"
// and the animated busy picture "search.gif". Compiled in beside the skin.
struct ProgramFile {
    QString name;
    QByteArray bytes; // empty when encoding failed
};

std::vector<ProgramFile> RenderProgramFiles();
