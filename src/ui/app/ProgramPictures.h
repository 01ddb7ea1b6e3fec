#pragma once
#include <QString>

// Names of the pictures kept in the data folder, which a user may replace.
inline const QString kPlaceholderPictureFile = QStringLiteral("VideoImg.jpg");
inline const QString kBusyPictureFile = QStringLiteral("search.gif");

// Writes the built-in "VideoImg.jpg" and "search.gif" into the data folder
// where they are missing; a file already there is left as it is. Start-up.
void EnsureProgramPictures();
