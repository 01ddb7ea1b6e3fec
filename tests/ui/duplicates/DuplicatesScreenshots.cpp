// Saves pictures of the duplicates window for a person to look at: runs only
// when CLIPFOLIO_SCREENSHOT_DIR names a folder (e.g. under Xvfb with the xcb
// platform).
#include "core/duplicates/DuplicateTestFiles.h"
#include "ui/UiTestSeams.h"
#include "ui/duplicates/DeleteDuplicatesForm.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {
// Saves the window's own widget grab as name.png in the screenshot folder; the result of save is
// not checked, so a failed write does not fail the test.
void Save(QWidget& window, const QString& name)
{
    window.grab().save(qEnvironmentVariable("CLIPFOLIO_SCREENSHOT_DIR") + "/" + name + ".png");
}

class DuplicatesScreenshots : public DuplicateFilesTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("CLIPFOLIO_SCREENSHOT_DIR"))
            GTEST_SKIP() << "CLIPFOLIO_SCREENSHOT_DIR not set";
    }
};
} // namespace

TEST_F(DuplicatesScreenshots, OptionsProgressResultsAndFinish)
{
    // One MiB of identical bytes. The 150 writes land on only 24 distinct paths (8 trip folders
    // times 3 clip names, and 8 and 3 share no factor), and every one of them has the same
    // content.
    const QByteArray big(1 << 20, 'v');
    for (int i = 0; i < 150; ++i)
        Write(QString("Videos/trip%1/clip%2.avi").arg(i % 8).arg(i % 3), big);
    // The two songs match each other, while report.txt matches nothing.
    Write("Music/song.mp3", "la la");
    Write("Music/copy/song.mp3", "la la");
    Write("Documents/report.txt", "text");
    // Large sparse copies keep the scan busy long enough to be seen.
    for (int i = 0; i < 12; ++i) {
        QFile image(Write(QString("Backup/disk%1.img").arg(i), ""));
        ASSERT_TRUE(image.open(QIODevice::ReadWrite));
        // Each image is grown to 512 << 20 bytes (512 MiB) without writing data, so all twelve
        // read as equal zero-filled files.
        ASSERT_TRUE(image.resize(qint64(512) << 20));
    }

    TDeleteDuplicatesForm form;
    // Replaces the drive list so the tree offers the test folder as "files" and the environment's
    // home as "Data".
    form.DriveList = [this] { return QList<TDirectoryInfo>{{"files", Folder()}, {"Data", env.Home()}}; };
    // The top-level item's children, the drives, exist only after LoadChildren; only the first,
    // "files", is checked and expanded.
    form.LoadChildren(form.tvDiskDir->topLevelItem(0));
    QTreeWidgetItem* drive = form.tvDiskDir->topLevelItem(0)->child(0);
    drive->setCheckState(0, Qt::Checked);
    form.LoadChildren(drive);
    // Compares by content and scans every file, not only some kinds.
    form.rbScanFileBye->setChecked(true);
    form.rbAllFiles->setChecked(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(100);
    Save(form, "duplicates-options");

    QSignalSpy ended(&form, &TDeleteDuplicatesForm::ScanEnded);
    form.ScanNowButtonClick();
    // Shoots 1.2 s into the scan so the progress page is on screen.
    QTest::qWait(1200);
    Save(form, "duplicates-scanning");
    // Checking count first covers a scan that ended before wait could start.
    ASSERT_TRUE(ended.count() > 0 || ended.wait(60000));
    form.cbSelectAllDel->click();
    QTest::qWait(100);
    Save(form, "duplicates-results");

    // Answers Yes to every confirmation the deletion asks for.
    ScriptedDialogs dialogs{mrYes};
    // The two songs are then made read-only for everyone (mode 0444) before the delete runs.
    form.rbDeleteFile->setChecked(true);
    ::chmod(QFile::encodeName(Folder() + "Music/copy/song.mp3").constData(), 0444);
    ::chmod(QFile::encodeName(Folder() + "Music/song.mp3").constData(), 0444);
    QSignalSpy deleted(&form, &TDeleteDuplicatesForm::DeletionEnded);
    form.DeleteButtonClick();
    ASSERT_TRUE(deleted.count() > 0 || deleted.wait(60000));
    QTest::qWait(100);
    Save(form, "duplicates-finish");
}
