#pragma once
#include "core/duplicates/BackgroundJob.h"
#include "core/duplicates/Deletion.h"
#include "core/duplicates/FolderTree.h"
#include "core/duplicates/ResultList.h"
#include "core/duplicates/ScanEngine.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <mutex>

class DuplicatesListModel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TImageEx;
class WindowSkin;

// The duplicate finder's window: tick drives and folders, choose the options,
// scan (on a worker thread), review and mark the groups, then recycle, delete
// or pulverize the marked files, or export the list. Each window has its own
// state; closing it hides it and stops a running scan.
class TDeleteDuplicatesForm : public QWidget {
    Q_OBJECT
public:
    enum Page { pgOptions, pgProgress, pgResults, pgFinish };

    explicit TDeleteDuplicatesForm(QWidget* parent = nullptr);
    ~TDeleteDuplicatesForm() override;

    // Where the drives of the tree come from (MountedDrives by default).
    std::function<QList<TDirectoryInfo>()> DriveList = MountedDrives;

    // The handlers, as the controls call them.
    void ScanNowButtonClick();
    void StopButtonClick();
    void BackButtonClick();
    void DeleteButtonClick();
    void FinishButtonClick();
    void ExportButtonClick();
    void cbSelectAllDelClick();
    void rbZeroClick();
    void DuplicatesListViewColumnClick(int column);
    void DuplicatesListViewDblClick(int row);
    void OpenwithDirectory1Click();
    void Property1Click();
    void Showfile1Click();
    // Loads the drives under the root, or a drive's or folder's subfolders.
    void LoadChildren(QTreeWidgetItem* node);
    void ScanTimerTimer();

    Page CurrentPage() const;
    bool Busy() const { return job_.Running(); }
    const DuplicateResultList& Results() const { return list_; }

    // Controls, named as the window's designer named them.
    QWidget* panDriveDir;
    QTreeWidget* tvDiskDir;
    QStackedWidget* DataNotebook;
    TImageEx* BackButton;
    TImageEx* ExportButton;
    TImageEx* DeleteButton;
    TImageEx* ScanNowButton;
    TImageEx* StopButton;
    TImageEx* FinishButton;
    TImageEx* btnExit;
    QRadioButton* rbScanFileName;
    QRadioButton* rbScanFileBye;
    QRadioButton* rbAllFiles;
    QRadioButton* rbDocumentfiles;
    QRadioButton* rbPicturePhoto;
    QRadioButton* rbMusic;
    QRadioButton* rbVideoMovies;
    QRadioButton* rbZero;
    QCheckBox* cbFileModifyTime;
    QCheckBox* cbFileSize;
    QCheckBox* cbUserFileSize;
    QSpinBox* sedUserFileSize;
    QCheckBox* cbZero;
    QCheckBox* cbSystemPath;
    QCheckBox* cbSystemFile;
    QLabel* ScanMessage;
    QLabel* abDuplicates;
    QLabel* labGroupNum;
    QLabel* abDupFiles;
    QLabel* abScanTime;
    QLabel* panResult_Hint;
    QTableView* DuplicatesListView;
    QLabel* abStatus;
    QLabel* labDouble;
    QCheckBox* cbSelectAllDel;
    QRadioButton* rbDeleteToRec;
    QRadioButton* rbDeleteFile;
    QRadioButton* rbFilePulveriz;
    QTreeWidget* FinishListView;
    QLabel* DelStatus1;
    QLabel* DelStatus2;
    QLabel* DelStatus3;
    QMenu* ResultMenu;

signals:
    // A scan ended and its page (results or finish) is shown.
    void ScanEnded();
    // A deletion ended (whatever it processed).
    void DeletionEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFrame();
    QWidget* BuildOptionsPage();
    QWidget* BuildProgressPage();
    QWidget* BuildResultsPage();
    QWidget* BuildFinishPage();
    void ShowPage(Page page, std::initializer_list<TImageEx*> buttons, bool folderPanel);
    void Reset();
    void ScanEndedOnUiThread();
    void DeletionEndedOnUiThread();
    void RebuildRows();
    void ShowFinishStatus(const FinishStatus& status);
    void FitColumns();
    ScanOptions OptionsFromControls() const;
    void OptionsToControls(const ScanOptions& options);
    DeletionOption ChosenDeletion() const;
    std::vector<FolderTreeNode> TreeNodes() const;
    void Tick(QTreeWidgetItem* node, Qt::CheckState state);
    int CurrentRow() const;
    int Message(int kind, const QString& text, int buttons, const char* title, int defaultButton = 0);

    WindowSkin* skin_;
    QTreeWidgetItem* root_ = nullptr;
    QTreeWidgetItem* justTicked_ = nullptr;
    bool ticking_ = false;
    QTimer* scanTimer_;
    QDateTime scanStart_;
    DuplicateScanEngine engine_;
    DuplicateResultList list_;
    DuplicatesListModel* model_;
    DeletionReport deletion_;
    std::mutex scanPathLock_;
    QString scanPath_; // the status line as the scan last set it
    QString shownPath_;
    // Last: joined first on destruction, while the engine still exists.
    BackgroundJob job_;
};
