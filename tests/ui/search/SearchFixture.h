#pragma once
// Search windows and the start-up panel over a temporary environment, the
// fake search sites and a main window whose task dialog is a hook that
// records the prepared task and answers as told.
#include "core/app/DataFolder.h"
#include "core/search/VideoSearchResult.h"
#include "support/FakeSearchPages.h"
#include "support/FakeSite.h"
#include "support/TempEnvironment.h"
#include "ui/UiTestSeams.h"
#include "ui/app/LogWindow.h"
#include "ui/app/ProgramPictures.h"
#include "ui/search/VideoResultGrid.h"
#include "ui/tasks/MainWindow.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTest>

#include <httplib.h>

#include <memory>

class SearchUiTest : public TempEnvironmentTest {
protected:
    void SetUp() override
    {
        EnsureProgramFolderLayout();
        EnsureProgramPictures();
        main = std::make_unique<TForm_BAT>(&log);
        main->OpenTaskDialog = [this](QWidget*, TaskDialogRequest& request) {
            if (request.mode != TaskDialogMode::Download || request.newTasks.size() != 1)
                return false;
            const TvdwTaskItem& task = *request.newTasks.front();
            proposed << QStringList{task.Source, task.DownloadFile, task.DownloadExt, task.TargetExt};
            return confirm;
        };
    }
    void TearDown() override { main.reset(); }

    // A small JPEG of one colour.
    static QByteArray Jpeg(const QColor& colour)
    {
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return bytes;
    }
    // Thumbnails of the fake YouTube blocks: a picture for every video.
    void ServeYouTubeThumbnails(const QByteArray& picture)
    {
        site.Route("GET", "", QRegularExpression("/vi/.*/default\\.jpg"),
                   [picture](const RecordedRequest&, httplib::Response& response) {
                       response.set_content(picture.toStdString(), "image/jpeg");
                   });
    }
    static QStringList Column(const VideoResultGrid& grid, QString TVideoSearchResult::*field)
    {
        QStringList values;
        for (int row = 0; row < grid.Rows().rowCount(); ++row)
            values << grid.Rows().Row(row).Result.*field;
        return values;
    }
    // Waits with the event loop running: a search or thumbnail request may
    // need the UI thread to take a notification first.
    bool WaitForRequest(const QString& path)
    {
        return QTest::qWaitFor([&] { return site.CountRequests(path) > 0; }, 10000);
    }
    QStringList Targets(const QString& path) const
    {
        QStringList targets;
        for (const RecordedRequest& request : site.Requests())
            if (request.Path == path)
                targets << request.Target;
        return targets;
    }

    FakeSite site;
    FakeSiteRouting routing{site};
    RecordedShell shell;
    TForm_Log log;
    std::unique_ptr<TForm_BAT> main;
    bool confirm = false;
    // Source, DownloadFile, DownloadExt and TargetExt of each proposed task.
    QList<QStringList> proposed;
};
