// The duplicates window's commands: tree, scan, marks, deletion, export.
#include "core/duplicates/DuplicateExport.h"
#include "ui/app/FileChooser.h"
#include "ui/app/MessageBox.h"
#include "ui/app/ShellActions.h"
#include "ui/app/WindowSkin.h"
#include "ui/duplicates/DeleteDuplicatesForm.h"
#include "ui/duplicates/DuplicatesListModel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

namespace {
// Title of the warning shown when a scan is started with nothing ticked.
const char* const kErrorTitle = "Twinsweep - Error";
// Tree items keep their full path under this role; column 0 text is only the display name.
constexpr int kPathRole = Qt::UserRole;

// Pads to at least two digits, e.g. 5 → "05". Values of 100 or more print in full.
QString TwoDigits(qint64 value)
{
    return QString::asprintf("%02lld", value);
}

// The folder part of a list caption: up to its last "/"; none without one.
QString FolderOf(const QString& caption)
{
    const qsizetype slash = caption.lastIndexOf('/');
    // E.g. "/data/a.mp4" gives "/data/", and "a.mp4" gives an empty string.
    return slash < 0 ? QString() : caption.left(slash + 1);
}
} // namespace

int TDeleteDuplicatesForm::Message(int kind, const QString& text, int buttons, const char* title, int defaultButton)
{
    // The window stays dimmed until the message box returns, and the button pressed is passed
    // back.
    return skin_->WhileDimmed(
        [&] { return ShowPlatformMessage(this, kind, text, buttons, QString::fromUtf8(title), defaultButton); });
}

// ---- the folder tree

void TDeleteDuplicatesForm::LoadChildren(QTreeWidgetItem* node)
{
    // Drops and reloads the node's children each time, so marks set on the old children are
    // replaced by the parent's mark. ticking_ is raised during the rebuild and its earlier value
    // restored afterwards, so nested calls leave the outer value intact.
    if (!node)
        return;
    const bool ticking = std::exchange(ticking_, true);
    qDeleteAll(node->takeChildren());
    if (node == root_) {
        // Without a DriveList function the root is left with no drives.
        for (const TDirectoryInfo& drive : DriveList ? DriveList() : QList<TDirectoryInfo>()) {
            auto* item = new QTreeWidgetItem(root_, {drive.DisplayName});
            item->setData(0, kPathRole, drive.Path);
            item->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
            item->setCheckState(0, Qt::Unchecked);
        }
        root_->setExpanded(true);
        tvDiskDir->setCurrentItem(root_);
    } else {
        const TDirectoryInfo parent{node->text(0), node->data(0, kPathRole).toString()};
        for (const TDirectoryInfo& folder : Subfolders(parent)) {
            auto* item = new QTreeWidgetItem(node, {folder.DisplayName});
            item->setData(0, kPathRole, folder.Path);
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            item->setCheckState(0, node->checkState(0)); // the parent's mark
        }
        if (node->childCount() > 0)
            node->setExpanded(true);
    }
    ticking_ = ticking;
}

// Only children already loaded are reached. Folders loaded later take the mark from their parent
// in LoadChildren.
void TDeleteDuplicatesForm::Tick(QTreeWidgetItem* node, Qt::CheckState state)
{
    // Every loaded descendant takes the node's new mark.
    const bool ticking = std::exchange(ticking_, true);
    node->setCheckState(0, state);
    for (int i = 0; i < node->childCount(); ++i)
        Tick(node->child(i), state);
    ticking_ = ticking;
}

// Flattens the tree depth first, each parent before its children, with levels counting from the
// root at 0. For example, a root with drive C and two loaded folders under C gives levels 0, 1, 2,
// 2. The has-children flag counts loaded children only.
std::vector<FolderTreeNode> TDeleteDuplicatesForm::TreeNodes() const
{
    std::vector<FolderTreeNode> nodes;
    const std::function<void(QTreeWidgetItem*, int)> add = [&](QTreeWidgetItem* item, int level) {
        const QString path = item->data(0, kPathRole).toString();
        nodes.push_back({level, item->checkState(0) == Qt::Checked, item->childCount() > 0, {item->text(0), path}});
        for (int i = 0; i < item->childCount(); ++i)
            add(item->child(i), level + 1);
    };
    add(root_, 0);
    return nodes;
}

// ---- options

ScanOptions TDeleteDuplicatesForm::OptionsFromControls() const
{
    ScanOptions options;
    options.Criterion = rbScanFileBye->isChecked() ? ScanCriterion::SameByte : ScanCriterion::SameName;
    options.SameSize = cbFileSize->isChecked();
    options.SameDate = cbFileModifyTime->isChecked();
    const std::pair<QRadioButton*, TypeFilter> types[] = {
        {rbAllFiles, TypeFilter::AllFiles}, {rbDocumentfiles, TypeFilter::Documents},
        {rbPicturePhoto, TypeFilter::PicturesAndPhotos}, {rbMusic, TypeFilter::Music},
        {rbVideoMovies, TypeFilter::VideoAndMovies}, {rbZero, TypeFilter::ZeroSize}};
    // Radio buttons in one group are exclusive, so one type is set. If none is checked, the
    // record's default type stays.
    for (const auto& [button, type] : types)
        if (button->isChecked())
            options.Type = type;
    options.SizeLimit = cbUserFileSize->isChecked();
    options.SizeLimitKb = sedUserFileSize->value();
    options.SkipEmpty = cbZero->isChecked();
    options.ProtectSystemFolders = cbSystemPath->isChecked();
    options.ProtectSystemFiles = cbSystemFile->isChecked();
    return options;
}

void TDeleteDuplicatesForm::OptionsToControls(const ScanOptions& options)
{
    (options.Criterion == ScanCriterion::SameByte ? rbScanFileBye : rbScanFileName)->setChecked(true);
    cbFileSize->setChecked(options.SameSize);
    cbFileModifyTime->setChecked(options.SameDate);
    QRadioButton* types[] = {rbAllFiles, rbDocumentfiles, rbPicturePhoto, rbMusic, rbVideoMovies, rbZero};
    // Indexed by the enum's value, so this array's order must match TypeFilter's.
    types[int(options.Type)]->setChecked(true);
    cbUserFileSize->setChecked(options.SizeLimit);
    sedUserFileSize->setValue(options.SizeLimitKb);
    cbZero->setChecked(options.SkipEmpty);
    cbSystemPath->setChecked(options.ProtectSystemFolders);
    cbSystemFile->setChecked(options.ProtectSystemFiles);
}

void TDeleteDuplicatesForm::rbZeroClick()
{
    // Round-trips through the options so ChooseZeroSizeFiles can change other controls to fit the
    // zero-size choice.
    ScanOptions options = OptionsFromControls();
    ChooseZeroSizeFiles(options);
    OptionsToControls(options);
}

DeletionOption TDeleteDuplicatesForm::ChosenDeletion() const
{
    if (rbDeleteFile->isChecked())
        return DeletionOption::DeleteDirectly;
    // Recycle bin is the choice when neither direct delete nor pulverize is checked.
    return rbFilePulveriz->isChecked() ? DeletionOption::Pulverize : DeletionOption::RemoveToRecycleBin;
}

// ---- scan

void TDeleteDuplicatesForm::ScanNowButtonClick()
{
    if (Busy())
        return;
    // Tree nodes are copied on the UI thread before the job starts, so the scan never reads the
    // tree widgets. At least one ticked node, the root included, is required.
    std::vector<FolderTreeNode> nodes = TreeNodes();
    if (std::none_of(nodes.begin(), nodes.end(), [](const FolderTreeNode& node) { return node.Ticked; })) {
        Message(mtWarning,
                "You haven't selected any drives or directries.\rPlease specify the drives or directories for "
                "this scanning.",
                mbOK, kErrorTitle);
        return;
    }
    ShowPage(pgProgress, {StopButton}, false);
    engine_.Options = OptionsFromControls();
    list_.Reset();
    model_->Rebuilt();
    scanStart_ = QDateTime::currentDateTime();
    // An immediate tick shows zero counts and 00:00:00 before the timer's first interval.
    ScanTimerTimer();
    scanTimer_->start();
    // The finish callback only queues ScanEndedOnUiThread, so results are shown and the job joined
    // on the UI thread.
    job_.Start([this, nodes = std::move(nodes)] { engine_.RunScan(nodes); },
               [this] { QMetaObject::invokeMethod(this, &TDeleteDuplicatesForm::ScanEndedOnUiThread, Qt::QueuedConnection); });
}

void TDeleteDuplicatesForm::StopButtonClick()
{
    // Only asks the engine to stop. The scan still ends through ScanEndedOnUiThread, which shows
    // whatever was found so far.
    engine_.RequestStop();
}

void TDeleteDuplicatesForm::ScanTimerTimer()
{
    abDuplicates->setText(QString::number(engine_.DuplicateGroupCount()));
    abDupFiles->setText(QString::number(engine_.DuplicateFileCount()));
    // E.g. 3725 seconds gives 1, 62 % 60 = 2 and 5, shown as "01:02:05".
    const qint64 seconds = scanStart_.secsTo(QDateTime::currentDateTime());
    abScanTime->setText(
        QString("%1:%2:%3").arg(TwoDigits(seconds / 3600), TwoDigits(seconds / 60 % 60), TwoDigits(seconds % 60)));
    QString path;
    {
        // scanPath_ is shared under scanPathLock_. It is copied under the lock, and the label is
        // set outside it and only when the path changed.
        const std::lock_guard lock(scanPathLock_);
        path = scanPath_;
    }
    if (path != shownPath_) {
        shownPath_ = path;
        ScanMessage->setText(path);
    }
}

void TDeleteDuplicatesForm::ScanEndedOnUiThread()
{
    // Joins the job before reading the engine's groups. The last tick shows the final counts and
    // time.
    job_.Join();
    scanTimer_->stop();
    ScanTimerTimer();
    {
        const std::lock_guard lock(scanPathLock_);
        scanPath_.clear();
    }
    ScanMessage->clear();
    shownPath_.clear();
    list_.Build(engine_.Groups(), engine_.Options.Criterion);
    RebuildRows();
    // A scan with no duplicates goes straight to the finish page.
    if (list_.Rows().empty())
        ShowPage(pgFinish, {FinishButton}, false);
    else
        ShowPage(pgResults, {BackButton, DeleteButton, ExportButton}, false);
    emit ScanEnded();
}

void TDeleteDuplicatesForm::RebuildRows()
{
    model_->Rebuilt();
    abStatus->setText(list_.StatusText());
}

// ---- the result list

void TDeleteDuplicatesForm::DuplicatesListViewColumnClick(int column)
{
    if (Busy())
        return; // the rows are being walked by a deletion
    list_.ClickColumn(column, engine_.Groups());
    RebuildRows();
}

// Marks are changed in place, so the model is only told that marks changed, not that rows were
// rebuilt.
void TDeleteDuplicatesForm::cbSelectAllDelClick()
{
    if (Busy())
        return;
    list_.SelectAllDuplicates(cbSelectAllDel->isChecked());
    model_->MarksChanged();
}

bool TDeleteDuplicatesForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left press on the mark area of the name column toggles a mark. The area is judged
    // from x measured from the cell's left edge. The press is always passed on, so the row still
    // becomes current.
    if (watched == DuplicatesListView->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QModelIndex index = DuplicatesListView->indexAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && index.isValid() && index.column() == rcNameAndPath
            && model_->OnMark(index.row(), press->position().toPoint().x()
                                               - DuplicatesListView->visualRect(index).left())) {
            if (!Busy()) {
                list_.ClickMark(index.row());
                model_->MarksChanged();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

int TDeleteDuplicatesForm::CurrentRow() const
{
    const QModelIndex current = DuplicatesListView->currentIndex();
    // -1 when nothing is current or the index lies past the rows of the list.
    return current.isValid() && current.row() < int(list_.Rows().size()) ? current.row() : -1;
}

void TDeleteDuplicatesForm::DuplicatesListViewDblClick(int row)
{
    if (row < 0 || row >= int(list_.Rows().size()))
        return;
    // The folder comes from the row's caption. It is shown only if it exists as a folder and the
    // platform offers the action.
    const QString folder = FolderOf(list_.RowTexts(row).value(rcNameAndPath));
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && ShellActions().ShowInFileManager)
        ShellActions().ShowInFileManager(folder);
}

void TDeleteDuplicatesForm::OpenwithDirectory1Click()
{
    DuplicatesListViewDblClick(CurrentRow());
}

void TDeleteDuplicatesForm::Property1Click()
{
    const int row = CurrentRow();
    const QString path = row < 0 ? QString() : list_.FilePath(row);
    // Needs a current row whose path still exists and a platform properties action.
    if (!path.isEmpty() && QFileInfo::exists(path) && ShellActions().ShowProperties)
        ShellActions().ShowProperties(path);
}

void TDeleteDuplicatesForm::Showfile1Click()
{
    const int row = CurrentRow();
    const QString path = row < 0 ? QString() : list_.FilePath(row);
    // Opens only an existing regular file.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        OpenAddress(path);
}

// ---- deletion

void TDeleteDuplicatesForm::DeleteButtonClick()
{
    if (Busy())
        return; // one deletion at a time, never during a scan
    const DeletionOption option = ChosenDeletion();
    if (Message(mtWarning, DeleteConfirmationText(option), mbYes | mbNo, kDeleteConfirmationTitle, mbNo) != mrYes)
        return;
    // The worker fills deletion_. The UI thread reads it only after Join in
    // DeletionEndedOnUiThread.
    job_.Start([this, option] { deletion_ = DeleteMarkedFiles(list_, option, {}); },
               [this] { QMetaObject::invokeMethod(this, &TDeleteDuplicatesForm::DeletionEndedOnUiThread, Qt::QueuedConnection); });
}

void TDeleteDuplicatesForm::DeletionEndedOnUiThread()
{
    job_.Join();
    // With nothing processed, the window stays on the results page with its rows, after the
    // warning.
    if (deletion_.Processed() == 0) {
        Message(mtWarning, kNothingSelectedText, mbOK, kDeleteConfirmationTitle);
        emit DeletionEnded();
        return;
    }
    // Updates are held off while the rows are added, so the list is drawn once.
    FinishListView->setUpdatesEnabled(false);
    FinishListView->clear();
    for (const FinishRow& row : deletion_.Rows) {
        auto* item = new QTreeWidgetItem(FinishListView, {row.File, row.Status});
        item->setTextAlignment(1, Qt::AlignCenter);
    }
    FinishListView->setUpdatesEnabled(true);
    ShowFinishStatus(deletion_.Status());
    ShowPage(pgFinish, {FinishButton}, false);
    emit DeletionEnded();
}

void TDeleteDuplicatesForm::ShowFinishStatus(const FinishStatus& status)
{
    DelStatus1->setText(status.Line1);
    DelStatus2->setText(status.Line2);
    DelStatus3->setText(status.Line3);
    // The third status line is red or black, as the status decides.
    DelStatus3->setStyleSheet(status.Line3Red ? "color: red;" : "color: black;");
}

// ---- export

void TDeleteDuplicatesForm::ExportButtonClick()
{
    if (list_.Rows().empty() || Busy())
        return;
    // The proposed file name is built from today's date. An empty choice means the user cancelled.
    const QString proposed = DefaultExportFileName(QDate::currentDate());
    const QString file = skin_->WhileDimmed(
        [&] { return ChooseFileToSave(this, proposed, "Html File (*.html)", "html"); });
    if (file.isEmpty())
        return;
    QString error;
    // The export's error text is appended to the failure message.
    if (ExportDuplicateList(file, list_, QDateTime::currentDateTime(), &error))
        Message(mtInformation, ExportDoneText(file), mbOK, kExportTitle);
    else
        Message(mtError, "Cannot write " + file + ": " + error, mbOK, kExportTitle);
}

// ---- Back, Finish

void TDeleteDuplicatesForm::BackButtonClick()
{
    if (Busy())
        return; // a deletion walks the rows; a scan offers no Back
    // Back does the same as Finish: reset and return to the options page.
    FinishButtonClick();
}

void TDeleteDuplicatesForm::FinishButtonClick()
{
    if (Busy())
        return;
    Reset();
    const bool ticking = std::exchange(ticking_, true);
    // Unchecks only the root item itself, with ticking_ raised, so drive and folder items keep
    // their marks.
    root_->setCheckState(0, Qt::Unchecked); // drives and folders keep theirs
    ticking_ = ticking;
    ShowPage(pgOptions, {ScanNowButton}, true);
}

void TDeleteDuplicatesForm::Reset()
{
    // Clears the engine, the list and the status text. It resets the options by round-tripping
    // them through ResetScanOptions and sets the deletion choice back to recycle bin.
    engine_.Reset();
    list_.Reset();
    model_->Rebuilt();
    ScanOptions options = OptionsFromControls();
    ResetScanOptions(options);
    OptionsToControls(options);
    ScanMessage->clear();
    abStatus->clear();
    cbSelectAllDel->setChecked(false);
    rbDeleteToRec->setChecked(true);
    FinishListView->clear();
    ShowFinishStatus(ResetFinishStatus());
}
