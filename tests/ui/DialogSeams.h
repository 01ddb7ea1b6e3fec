#pragma once
// Seams for driving modal dialogs in window tests: acting on a dialog once
// it runs modally, and answering file choosers from a script.
#include "ui/app/FileChooser.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs action on the next modal dialog of type Dialog as soon as it is up
// (polled from the event loop the dialog runs). The action must close it.
template <class Dialog>
void WhenModal(std::function<void(Dialog&)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(*dialog);
        }
    });
    timer->start();
}

// The next file choosers return these files; records where they started.
class ScriptedFileChooser {
public:
    QStringList next;
    QStringList startFolders;

    ScriptedFileChooser()
    {
        SetOpenFileAnswerer([this](const QString& startFolder, bool) {
            startFolders << startFolder;
            return next;
        });
    }
    ~ScriptedFileChooser() { SetOpenFileAnswerer({}); }
    ScriptedFileChooser(const ScriptedFileChooser&) = delete;
    ScriptedFileChooser& operator=(const ScriptedFileChooser&) = delete;
};
