#include "ui/app/SkinImage.h"

#include <QApplication>
#include <QIcon>
#include <QFile>
#include <QLabel>
#include <QPixmapCache>
#include <QtGlobal>

// Pulls the generated resource into every program that links the UI library
// (the linker would drop an unreferenced resource object).
static void InitSkinResource()
{
    Q_INIT_RESOURCE(skin);
}

QPixmap SkinPicture(const QString& name, const QString& type)
{
    static const bool initialised = (InitSkinResource(), true);
    Q_UNUSED(initialised);
    // The generator stores every name in lower case with the type as extension.
    const QString path = ":/skin/" + name.toLower() + "." + type.toLower();
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    if (!QFile::exists(path) || !pixmap.load(path)) {
        qWarning("Skin picture not found: %s", qPrintable(name));
        return {};
    }
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}

bool LoadSkinImage(QLabel* control, const QString& name, const QString& type)
{
    const QPixmap pixmap = SkinPicture(name, type);
    if (pixmap.isNull() || !control)
        return false;
    control->setPixmap(pixmap);
    return true;
}

void InstallApplicationIcon()
{
    QApplication::setWindowIcon(QIcon(SkinPicture("AppIcon")));
}
