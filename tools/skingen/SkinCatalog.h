#pragma once
#include <QImage>
#include <QString>

#include <vector>

struct SkinPicture {
    QString name; // the resource name windows ask for
    QImage image;
};

// Every picture of the skin. Buttons come in pairs: N (mouse over it) and
// N + "1" (the designed look).
std::vector<SkinPicture> RenderSkin();

// The application's icon, size × size pixels: the window icon of the skin
// and, with rounded corners, the desktop's icon.
QImage ApplicationIcon(int size);
