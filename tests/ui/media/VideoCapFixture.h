#pragma once
// The capture window's test fixture: test devices on, a data folder of its
// own, message boxes and outside actions recorded instead of shown or done.
#include "core/app/DataFolder.h"
#include "support/TempEnvironment.h"
#include "ui/NoMainWindow.h"
#include "ui/UiTestSeams.h"
#include "ui/app/ImageEx.h"
#include "ui/app/ProgramPictures.h"
#include "ui/app/TextLink.h"
#include "ui/media/VideoCap.h"
#include "ui/upload/PageTabs.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

class CaptureLink : public NoMainWindow {
public:
    void OpenPlayer(const QString& file) override { opened << file; }
    void AddConfirmedTasks(std::vector<std::unique_ptr<TvdwTaskItem>> tasks) override
    {
        for (auto& task : tasks)
            added.push_back(std::move(task));
    }
    QStringList opened;
    std::vector<std::unique_ptr<TvdwTaskItem>> added;
};

class VideoCapTest : public TempEnvironmentTest {
protected:
    static constexpr int kDeadlineMs = 20000;

    void SetUp() override
    {
        qputenv("CLIPFOLIO_TEST_DEVICES", "1");
        qunsetenv("DISPLAY");
        ASSERT_TRUE(EnsureProgramFolderLayout());
        EnsureProgramPictures();
        SetDialogAnswerer([this](const DialogRequest& request) {
            messages << request.text;
            return answer;
        });
    }
    void TearDown() override
    {
        SetDialogAnswerer({});
        qunsetenv("CLIPFOLIO_TEST_DEVICES");
    }
    static QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files); }
    // A left click in the middle, as the mouse gives it (nothing when disabled).
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    // Records until the time label has moved on.
    static void RecordASecond(TVideoCap& window)
    {
        window.AudioCapFilters()->setCurrentIndex(window.AudioCapFilters()->findText("Test Tone Microphone"));
        Click(window.StartButton());
        ASSERT_TRUE(window.StopButton()->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.TimeLabel()->text() >= "00:00:01"; }, kDeadlineMs));
    }

    QStringList messages;
    int answer = mrOK;
    RecordedShell shell;
    CaptureLink link;
};
