#include "ui/tasks/ToolWindows.h"

#include "ui/tasks/MainWindow.h"
#include "ui/upload/YouTubeManager.h"

QWidget* OpenToolWindowFor(ToolWindow window, MainWindowLink& main, const QString& file)
{
    // One case per tool window; each is a top-level window of its own.
    (void)file;
    switch (window) {
    case ToolWindow::AccountManager:
        return NewYouTubeManager(main);
    case ToolWindow::Search:
    case ToolWindow::Duplicates:
    case ToolWindow::Player:
    case ToolWindow::Capture:
        return nullptr;
    }
    return nullptr;
}
