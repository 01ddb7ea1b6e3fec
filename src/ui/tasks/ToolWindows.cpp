/*
 * Creates the tool window asked for and hands it back to the caller to place and show, except for
 * capture, which runs modally here. The search window and the account manager are given the main
 * window link.
 */
#include "ui/tasks/ToolWindows.h"

#include "ui/duplicates/DeleteDuplicatesForm.h"
#include "ui/media/PlayerForm.h"
#include "ui/media/VideoCap.h"
#include "ui/search/SearchWindow.h"
#include "ui/tasks/MainWindow.h"
#include "ui/upload/YouTubeManager.h"

QWidget* OpenToolWindowFor(ToolWindow window, MainWindowLink& main, const QString& file)
{
    // One case per tool window; each is a top-level window of its own.
    switch (window) {
    case ToolWindow::Search:
        return new TForm_SearchVideo(main);
    case ToolWindow::Duplicates:
        return new TDeleteDuplicatesForm;
    case ToolWindow::Player:
        return new TPlayerForm(file);
    case ToolWindow::AccountManager:
        return NewYouTubeManager(main);
    case ToolWindow::Capture: {
        // Capture runs to its end inside exec(), so nothing is returned for the caller to move or
        // show.
        TVideoCap capture(main);
        capture.exec();
        return nullptr;
    }
    }
    return nullptr;
}
