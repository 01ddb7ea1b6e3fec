#include "ui/tasks/ToolWindows.h"

#include "ui/media/PlayerForm.h"
#include "ui/tasks/MainWindow.h"

QWidget* OpenToolWindowFor(ToolWindow window, MainWindowLink& main, const QString& file)
{
    // One case per tool window; each is a top-level window of its own.
    (void)main;
    (void)file;
    switch (window) {
    case ToolWindow::Player:
        return new TPlayerForm(file);
    case ToolWindow::Search:
    case ToolWindow::AccountManager:
    case ToolWindow::Duplicates:
    case ToolWindow::Capture:
        return nullptr;
    }
    return nullptr;
}
