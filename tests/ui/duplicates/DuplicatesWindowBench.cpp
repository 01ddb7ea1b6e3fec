// The window's side of bench/dupes/run: scans the folder named by
// CLIPFOLIO_BENCH_TREE by content, as Scan Now does, and prints the time from
// the click to the results page. Skipped unless the variable is set.
#include "support/TempEnvironment.h"
#include "ui/duplicates/DeleteDuplicatesForm.h"

#include <QElapsedTimer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <iostream>

TEST(DuplicatesWindowBench, ScanOfTheBenchmarkTree)
{
    const QString tree = qEnvironmentVariable("CLIPFOLIO_BENCH_TREE");
    if (tree.isEmpty())
        GTEST_SKIP() << "CLIPFOLIO_BENCH_TREE not set";
    TDeleteDuplicatesForm form;
    form.DriveList = [&] { return QList<TDirectoryInfo>{{"tree", tree.endsWith('/') ? tree : tree + "/"}}; };
    form.LoadChildren(form.tvDiskDir->topLevelItem(0));
    form.tvDiskDir->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
    form.rbScanFileBye->setChecked(true);
    form.rbAllFiles->setChecked(true);
    QSignalSpy ended(&form, &TDeleteDuplicatesForm::ScanEnded);
    QElapsedTimer clock;
    clock.start();
    form.ScanNowButtonClick();
    ASSERT_TRUE(ended.wait(600000));
    std::cout << "window scan: " << clock.elapsed() / 1000.0 << " s, "
              << form.Results().StatusText().toStdString() << std::endl;
}
