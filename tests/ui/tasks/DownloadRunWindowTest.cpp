// A download-and-convert task added through the real Download dialog runs
// from the main window against the fake video site.
#include "core/app/DataFolder.h"
#include "core/convert/OutputFormats.h"
#include "ui/DialogSeams.h"
#include "ui/UiTestSeams.h"
#include "ui/app/ImageEx.h"
#include "ui/app/LogWindow.h"
#include "ui/convert/AddTaskDialog.h"
#include "ui/tasks/MainWindow.h"
#include "OneVideoSite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

TEST(DownloadRunWindow, DownloadAndConvertShowsItsProgressAndFinishes)
{
    OneVideoSite site("clipABC");
    // The site only serves the watch page when the test clip could be made, so without it there is
    // nothing to download.
    ASSERT_TRUE(site.clipMade);

    TForm_Log log;
    TForm_BAT window(&log);
    const QString outputFolder = site.env.Root() + "videos";
    // The callback is registered before Download opens the dialog and then acts on that modal
    // dialog. Ticking Convert is what turns the task into download-plus-convert, and the OK click
    // confirms it so the task is added.
    WhenModal<TForm_AddTask>([&](TForm_AddTask& dialog) {
        dialog.AddressBox()->setEditText("http://www.youtube.com/watch?v=clipABC");
        dialog.ConvertBox()->click();
        dialog.FormatList()->setCurrentIndex(OutputFormatIndexOfExt(".mp4"));
        dialog.FolderBox()->setText(outputFolder);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    window.Download();
    ASSERT_EQ(window.Tasks().Count(), 1);
    // Row 1 is the first task row; the fixture's Column helper also starts counting there.
    EXPECT_EQ(window.Grid().Cell(1, tcKind), "DC");

    QStringList shown; // every state and progress text the row showed
    // The hook is connected before Start so every intermediate text is captured, not just the
    // final one.
    QObject::connect(window.Table(), &QTableWidget::itemChanged, &window, [&](QTableWidgetItem* item) {
        if (item->column() == tcState || item->column() == tcProgress)
            shown << item->text();
    });
    window.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Running(); }, 60000));

    EXPECT_TRUE(shown.contains("Downloading")) << shown.join(" | ").toStdString();
    // This matches a progress text such as "42% (1.2 MB/3.0 MB)": digits, a percent sign, then a
    // bracketed pair split by a slash.
    const QRegularExpression transferProgress("^\\d+% \\(.+/.+\\)$");
    EXPECT_FALSE(shown.filter(transferProgress).isEmpty()) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("Converting"));
    EXPECT_EQ(window.Grid().Cell(1, tcState), "Finished");
    // The output name is "yt_" plus the video id, with the chosen format's extension, in the
    // chosen folder.
    EXPECT_TRUE(QFileInfo(outputFolder + "/yt_clipABC.mp4").size() > 0);

    const QStringList lines = log.Lines();
    ASSERT_GE(lines.size(), 6) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("Vedio download begin:"));
    // The download lands in the program folder's DlTemp before the conversion writes to the output
    // folder.
    EXPECT_TRUE(lines[2].startsWith("Downloaded video save to:" + ProgramFolder() + "DlTemp/"));
    EXPECT_EQ(lines.last(), "Converted video save to:" + outputFolder + "/yt_clipABC.mp4") << lines.last().toStdString();
}
