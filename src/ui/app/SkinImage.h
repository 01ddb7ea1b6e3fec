#pragma once
#include <QPixmap>
#include <QString>

class QLabel;

// The skin pictures compiled into the executable, looked up by name without
// regard to letter case. Every caller passes the type "JPG".
// Returns a null pixmap (and warns) when there is no such picture.
QPixmap SkinPicture(const QString& name, const QString& type = "JPG");

// Makes the named picture the control's picture, replacing the previous one.
// False (picture unchanged) when the picture does not exist.
bool LoadSkinImage(QLabel* control, const QString& name, const QString& type = "JPG");

// Gives every window of the application the application icon (the skin's
// "AppIcon"), for task bars, window lists and switchers.
void InstallApplicationIcon();
