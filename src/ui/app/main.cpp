// The desktop application's entry point.
#include "core/app/DataFolder.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Kestrix Clipfolio");
    EnsureProgramFolderLayout();
    QLabel window("Kestrix Reelhaven");
    window.setWindowTitle("Kestrix Reelhaven");
    window.resize(640, 400);
    window.show();
    return app.exec();
}
