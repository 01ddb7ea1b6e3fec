#pragma once
// Seams for driving modal dialogs in window tests: acting on a dialog once
// it runs modally and is active, and answering file choosers from a script.
#include "ui/app/FileChooser.h"

#include <QApplication>
#include <QTest>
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

// Activates the window and waits until it is the active one, so keys reach
// its focused control. The offscreen platform activates a shown window a
// moment later, and QTest::qWaitForWindowActive counts a dialog as active
// while its parent still has the focus.
inline bool WaitUntilActive(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
}

// Presses Tab until the target has the focus; false when it never gets it.
inline bool TabTo(QWidget* target)
{
    for (int i = 0; i < 80 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target->window(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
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
