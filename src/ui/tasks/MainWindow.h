#pragma once
#include "core/app/UiInvoker.h"
#include "core/tasks/TaskList.h"
#include "core/tasks/TaskRunner.h"
#include "ui/tasks/MainWindowLink.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTableWidget;
class QTimer;
class QtTaskGrid;
class SkinScrollBar;
class TForm_Log;
class TImageEx;
class TextLink;
class WindowSkin;

// Shows the dialog for the request modally; true when the user confirmed.
using TaskDialogHook = std::function<bool(QWidget* opener, TaskDialogRequest& request)>;

// Windows of other parts of the application, opened from the tool buttons
// and the tray menu; file is the video to play for the player. The hook
// returns the new window, not yet shown, at its designed place; the main
// window shows it moved right and down by one random offset of 0 to 49
// pixels. The capture window runs modally inside the hook (result null).
enum class ToolWindow { Search, AccountManager, Duplicates, Player, Capture };
using ToolWindowHook = std::function<QWidget*(ToolWindow window, const QString& file)>;

// Shredding single files ("Shred Files"): the files to shred (a file dialog
// by default) and the shredder itself.
using ChooseFilesHook = std::function<QStringList(QWidget* opener)>;
using ShredFileHook = std::function<bool(const QString& file, int passes)>;

// The main window, "Kestrix Reelhaven": the task grid with its commands, the
// runner's Start, Stop and Skip, the tool buttons, the two options, the
// home-made scroll bars and the notification-area icon. UI thread only.
class TForm_BAT : public QWidget, public MainWindowLink {
    Q_OBJECT
public:
    explicit TForm_BAT(TForm_Log* log, QWidget* parent = nullptr);
    ~TForm_BAT() override;

    // Hooks the windows of later parts connect.
    TaskDialogHook OpenTaskDialog;
    ToolWindowHook OpenToolWindow;
    ChooseFilesHook ChooseFilesToShred;
    ShredFileHook ShredFile;
    // Asks for the password of an account whose upload task has none (a
    // queue restored after a restart keeps no passwords); false: cancelled.
    std::function<bool(QWidget* opener, const QString& userName, QString& password)> AskPassword;
    // Whether the desktop has a notification area to hide into; the
    // platform's answer unless a test sets another.
    std::function<bool()> HasNotificationArea;

    // Commands (buttons, grid menu and tray menu lead here).
    void Download();
    void Convert();
    void Upload();
    void EditTask();
    void DeleteTasks();
    void ClearAllTasks();
    void ResetCurrentTask();
    void MoveUp();
    void MoveDown();
    void Start();
    void Stop();
    void Skip();
    void OpenDestination();
    void PlayDestination();
    void ShowLog();
    void ShredFiles();
    void ShowMainWindow() override;
    // Hides into the notification area, or minimises normally where the
    // desktop has none, so the window stays reachable.
    void Minimise();
    void OpenTool(ToolWindow window, const QString& file = {});

    // MainWindowLink, for the tool windows.
    bool ShowTaskDialog(QWidget* opener, TaskDialogRequest& request) override;
    void AddConfirmedTasks(std::vector<std::unique_ptr<TvdwTaskItem>> tasks) override;
    void OpenPlayer(const QString& file) override;

    // Loads the queue saved by the last run (a problem with it is shown and
    // logged) and from then on saves the queue after every change.
    void RestoreQueue();

    TaskList& Tasks() { return tasks_; }
    TaskGrid& Grid();
    QTableWidget* Table() const { return table_; }
    WindowSkin& Skin() const { return *skin_; }
    bool Running() const { return runner_ != nullptr; }
    TRunAllTaskThread* Runner() const { return runner_.get(); }
    // Selects grid rows first..last (grid numbering, 1-based) and focuses first.
    void SelectRows(int first, int last);

    TImageEx* StartButton() const { return start_; }
    TImageEx* StopButton() const { return stop_; }
    TImageEx* SkipButton() const { return skip_; }
    QCheckBox* ShutDownBox() const { return shutDown_; }
    QCheckBox* StartupPanelBox() const { return popBox_; }
    QMenu* GridMenu() const { return gridMenu_; }
    QMenu* TrayMenu() const { return trayMenu_; }
    QLabel* HintLabel() const { return hint_; }
    QLabel* RightHintLabel() const { return rightHint_; }
    QLabel* CornerLabel() const { return corner_; }
    SkinScrollBar* VerticalBar() const { return vBar_; }
    SkinScrollBar* HorizontalBar() const { return hBar_; }

signals:
    // The window closed for good: the application ends.
    void ApplicationExit();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTitle();
    void BuildBody();
    void BuildBottom();
    void BuildMenus();
    void BuildTray();
    TImageEx* AddHintedButton(const QString& name, const QRect& geometry, const QString& hint, QLabel* hintLabel);
    bool RunTaskDialog(TaskDialogRequest& request);
    bool EditingRefused() const;
    int CurrentRow() const;
    std::pair<int, int> SelectedRows() const;
    TvdwTaskItem* CurrentTask() const;

    void OnRunStart();
    void OnRunEnd();
    void OnTaskEnd();
    void OnStateChange(int32_t state);
    void ShowIdle();

    void AskMissingPasswords();
    void QueueChanged();
    void SaveQueue();

    void PlaceThumbs();
    void ShowScrollBars(bool show);
    void CornerEvent(QEvent* event);

    TForm_Log* log_;
    WindowSkin* skin_;
    QtUiInvoker invoker_{this};
    TaskList tasks_;
    std::unique_ptr<QtTaskGrid> grid_;
    std::unique_ptr<TRunAllTaskThread> runner_;
    // A runner whose run has ended, released by a queued call (its
    // destructor joins the thread, which must not happen inside OnRunEnd).
    std::unique_ptr<TRunAllTaskThread> retiring_;

    QTableWidget* table_ = nullptr;
    SkinScrollBar* vBar_ = nullptr;
    SkinScrollBar* hBar_ = nullptr;
    QWidget* cornerPanel_ = nullptr;
    QLabel* corner_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* rightHint_ = nullptr;
    TImageEx* start_ = nullptr;
    TImageEx* stop_ = nullptr;
    TImageEx* skip_ = nullptr;
    QCheckBox* shutDown_ = nullptr;
    QCheckBox* popBox_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    bool barsShown_ = true;
    // Saving the queue waits for a quiet moment, so a run's progress does
    // not write the file many times a second.
    QTimer* queueSave_ = nullptr;
    bool persistQueue_ = false;
    // Set while the window is destroyed: a run ended by leaving the
    // application never shuts the computer down.
    bool destroying_ = false;
};
