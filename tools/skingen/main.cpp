// skingen OUTPUT_DIR: writes every skin picture as OUTPUT_DIR/<name>.jpg
// (names in lower case, so look-ups ignore letter case) and OUTPUT_DIR/skin.qrc
// listing them under the prefix "/skin", and the program files (see
// ProgramFiles.h) under "/program". Runs at build time, offscreen.
// skingen --icons OUTPUT_DIR NAME: writes the application icon in the icon
// theme layout, OUTPUT_DIR/<size>x<size>/apps/NAME.png, at the usual sizes.
#include "ProgramFiles.h"
#include "SkinCatalog.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <set>

namespace {
// The icon with transparent rounded corners, as desktop icons are drawn.
QImage RoundedIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    painter.setClipPath(shape);
    painter.drawImage(0, 0, ApplicationIcon(size));
    return icon;
}

int WriteIcons(const QString& outDir, const QString& name)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = outDir + QString("/%1x%1/apps").arg(size);
        if (!QDir().mkpath(folder) || !RoundedIcon(size).save(folder + "/" + name + ".png", "PNG")) {
            std::fprintf(stderr, "skingen: cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--icons")
        return WriteIcons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: skingen OUTPUT_DIR\n       skingen --icons OUTPUT_DIR NAME\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "skingen: cannot create %s\n", argv[1]);
        return 1;
    }
    QSaveFile qrc(outDir + "/skin.qrc");
    if (!qrc.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "skingen: cannot write skin.qrc\n");
        return 1;
    }
    QTextStream list(&qrc);
    list << "<RCC>\n  <qresource prefix=\"/skin\">\n";
    std::set<QString> written;
    for (const SkinPicture& picture : RenderSkin()) {
        const QString file = picture.name.toLower() + ".jpg";
        if (!written.insert(file).second) {
            std::fprintf(stderr, "skingen: picture %s defined twice\n", qPrintable(picture.name));
            return 1;
        }
        if (!picture.image.save(outDir + "/" + file, "JPG", 95)) {
            std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(file));
            return 1;
        }
        list << "    <file>" << file << "</file>\n";
    }
    list << "  </qresource>\n  <qresource prefix=\"/program\">\n";
    for (const ProgramFile& file : RenderProgramFiles()) {
        QSaveFile out(outDir + "/" + file.name);
        if (file.bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()
            || !out.commit()) {
            std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(file.name));
            return 1;
        }
        list << "    <file>" << file.name << "</file>\n";
    }
    list << "  </qresource>\n</RCC>\n";
    list.flush();
    if (!qrc.commit()) {
        std::fprintf(stderr, "skingen: cannot write skin.qrc\n");
        return 1;
    }
    return 0;
}
