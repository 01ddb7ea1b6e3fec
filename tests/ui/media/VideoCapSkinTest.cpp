// The capture window's skin, full screen, screen saver hold, the snapshot
// window and the upload path.
#include "core/app/Log.h"
#include "core/app/SiteHosts.h"
#include "core/download/VideoCodes.h"
#include "ui/DialogSeams.h"
#include "ui/app/DialogTitle.h"
#include "ui/app/SkinImage.h"
#include "ui/app/WindowSkin.h"
#include "ui/media/CapturePreview.h"
#include "ui/media/VideoCapFixture.h"
#include "ui/upload/AccountFieldsGroup.h"
#include "ui/upload/UploadDialog.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

namespace {
// Compares the images rather than the pixmaps, so two separate loads of the same skin picture
// count as equal.
bool Shows(const QLabel* label, const QString& picture)
{
    return label->pixmap().toImage() == SkinPicture(picture).toImage();
}

// Hover tests expect this colour to switch between orange and the resting colour.
QColor TextColour(const QWidget* widget) { return widget->palette().color(QPalette::WindowText); }

// Sends enter and leave events directly instead of moving the pointer, so hover handling runs
// without a real mouse or a shown window. The point (2,2) lies just inside the widget.
void Hover(QWidget* widget, bool over)
{
    if (over) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    }
}

// The hover colour, RGB 255,128,64, shared by the tab captions and the save path line.
const QColor kOrange(255, 128, 64);
} // namespace

TEST_F(VideoCapTest, SkinnedWindowWithPictureTabsHoverColoursAndDimming)
{
    TVideoCap window(link);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    // The top-left corner pixel lies outside the window mask, so that corner is cut away.
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    EXPECT_EQ(window.windowTitle(), "Video And Audio Capture");
    EXPECT_EQ(window.ExitButton()->objectName(), "btnExit");
    EXPECT_TRUE(Shows(window.ExitButton(), "btnClose1"));

    // Tabs: the page shown has "PageDown"; its caption turns orange under the mouse.
    PageTabs* pages = window.Pages();
    // Tab 0 is the page shown at start. After clicking tab 1 the two pictures swap, and the device
    // lists on page 1 become visible.
    EXPECT_TRUE(Shows(pages->Tab(0), "PageDown"));
    EXPECT_TRUE(Shows(pages->Tab(1), "PageUp"));
    Click(pages->Tab(1));
    EXPECT_EQ(pages->Active(), 1);
    EXPECT_TRUE(window.VideoCapFilters()->isVisibleTo(&window));
    EXPECT_TRUE(Shows(pages->Tab(0), "PageUp"));
    EXPECT_TRUE(Shows(pages->Tab(1), "PageDown"));
    // The caption is the tab's first QLabel child. It is orange under the mouse and white at rest.
    auto* caption = pages->Tab(0)->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Capture");
    Hover(pages->Tab(0), true);
    EXPECT_EQ(TextColour(caption), kOrange);
    Hover(pages->Tab(0), false);
    EXPECT_EQ(TextColour(caption), QColor(Qt::white));

    // Buttons: the pictures of their table; a disabled one keeps its resting picture.
    const std::pair<TImageEx*, QString> buttons[] = {
        {window.StartButton(), "StartButton"}, {window.StopButton(), "StopButton"},
        {window.ReplayButton(), "ReplayButton"}, {window.UploadButton(), "btnAddUploadTask"},
        {window.SnapShotButton(), "SnapShotButton"}, {window.SettingsButton(), "btnASet"}};
    // Each button rests on its picture name plus "1". Hovering an enabled button shows the bare
    // name. Hovering a disabled one keeps the "1" picture, so a disabled StopButton expects
    // "StopButton1" both times.
    for (const auto& [button, picture] : buttons) {
        EXPECT_TRUE(Shows(button, picture + "1")) << picture.toStdString();
        Hover(button, true);
        EXPECT_TRUE(Shows(button, button->isEnabled() ? picture : picture + "1")) << picture.toStdString();
        Hover(button, false);
    }
    // Disabling the Start button while the mouse is still over it must bring back the resting
    // picture, not the hover one.
    Hover(window.StartButton(), true);
    window.StartButton()->setEnabled(false);
    EXPECT_TRUE(Shows(window.StartButton(), "StartButton1"));
    window.StartButton()->setEnabled(true);

    // The save path line is text, not a picture: orange under the mouse, light grey 0xc0 at rest.
    Hover(window.SavePathLabel(), true);
    EXPECT_EQ(TextColour(window.SavePathLabel()), kOrange);
    Hover(window.SavePathLabel(), false);
    EXPECT_EQ(TextColour(window.SavePathLabel()), QColor(0xc0, 0xc0, 0xc0));

    // A message it opens dims it to 140/255 until answered.
    double opacity = 1;
    // This answerer replaces the fixture's recorder. It reads the opacity while the message is
    // still open, so it sees the dimmed value.
    SetDialogAnswerer([&](const DialogRequest&) {
        opacity = window.windowOpacity();
        return int(mrOK);
    });
    // An empty output name makes Start refuse with a message. This is how the test gets the window
    // to open one.
    window.OutputFileName()->clear();
    Click(window.StartButton());
    EXPECT_NEAR(opacity, WindowSkin::kDimmedOpacity, 0.001);
    // Once the message is answered, the opacity is back to exactly 1.
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);

    // The background beside the pages moves the window.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The point 3 pixels inside the right edge, at half height, is taken to be background beside
    // the pages. A widget must be found there for the drag.
    QWidget* background = window.childAt(window.width() - 3, window.height() / 2);
    ASSERT_NE(background, nullptr);
    const QPoint before = window.pos();
    // Pressing at (1,100) and moving to (41,120) is a 40 right, 20 down drag. The window must move
    // by exactly that offset.
    QTest::mousePress(background, Qt::LeftButton, {}, {1, 100});
    QTest::mouseMove(background, {41, 120});
    QTest::mouseRelease(background, Qt::LeftButton, {}, {41, 120});
    EXPECT_EQ(window.pos(), before + QPoint(40, 20));
}

TEST_F(VideoCapTest, PreviewHoldsTheScreenSaverOffAndGoesFullScreenOnDoubleClick)
{
    std::vector<QString> log;
    // Log lines are collected so the refused-hold line can be found. The lambda captures log by
    // reference, so the sink is cleared before log goes out of scope.
    SetLogSink([&](const QString& line) { log.push_back(line); });
    TVideoCap window(link);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Snapshot-only mode runs the preview without writing a video.
    window.OnlySnapShot()->setChecked(true);
    EXPECT_TRUE(shell.screenSaverHolds.isEmpty());

    Click(window.StartButton());
    ASSERT_TRUE(window.StopButton()->isEnabled());
    // Starting takes exactly one screen saver hold.
    EXPECT_EQ(shell.screenSaverHolds.size(), 1);
    // Waits for a first preview frame, so the full-screen copy has a picture to show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.VideoWindow()->Picture().isNull(); }, kDeadlineMs));

    QTest::mouseDClick(window.VideoWindow(), Qt::LeftButton);
    CapturePreview* full = window.FullScreenPreview();
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->isFullScreen());
    EXPECT_FALSE(full->Picture().isNull());
    // Any key closes the full-screen preview, and FullScreenPreview returns null again. A double
    // click on the preview itself does the same.
    QTest::keyClick(full, Qt::Key_A);
    EXPECT_EQ(window.FullScreenPreview(), nullptr);

    QTest::mouseDClick(window.VideoWindow(), Qt::LeftButton);
    ASSERT_NE(window.FullScreenPreview(), nullptr);
    QTest::mouseDClick(window.FullScreenPreview(), Qt::LeftButton);
    EXPECT_EQ(window.FullScreenPreview(), nullptr);

    // Stopping leaves full screen and lets the screen saver go.
    QTest::mouseDClick(window.VideoWindow(), Qt::LeftButton);
    ASSERT_NE(window.FullScreenPreview(), nullptr);
    // Stop closes an open full-screen preview and releases the hold. After that, a double click
    // opens nothing, since no preview runs.
    Click(window.StopButton());
    EXPECT_EQ(window.FullScreenPreview(), nullptr);
    EXPECT_TRUE(shell.screenSaverHolds.isEmpty());
    QTest::mouseDClick(window.VideoWindow(), Qt::LeftButton);
    EXPECT_EQ(window.FullScreenPreview(), nullptr);

    // A desktop that refuses the hold is a log line; the preview runs anyway.
    shell.inhibitSucceeds = false;
    Click(window.StartButton());
    EXPECT_TRUE(window.StopButton()->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_NE(std::find(log.begin(), log.end(), "Cannot hold the screen saver off: refused"), log.end());
    Click(window.StopButton());
    SetLogSink({});
}

TEST_F(VideoCapTest, PictureOpensTheProductPageUntilARecordingThenUploadQueuesTheConfirmedTask)
{
    TVideoCap window(link);
    // Without conversion, the recording is the output file that the upload dialog later receives.
    window.ConvertVideo()->setChecked(false);
    const QString output = window.OutputFileName()->text();
    // The idle picture. Clicking it opens the maker's product page once.
    const QImage placeholder = window.VideoImg()->pixmap().toImage();
    EXPECT_FALSE(placeholder.isNull());
    Click(window.VideoImg());
    EXPECT_EQ(shell.opened, QStringList{MakerProductPage()});

    RecordASecond(window);
    Click(window.StopButton());
    ASSERT_TRUE(QFileInfo::exists(output));
    // After a recording, the picture changes, the cursor becomes an arrow, and a click opens
    // nothing more, so opened keeps one entry.
    EXPECT_EQ(window.VideoImg()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_NE(window.VideoImg()->pixmap().toImage(), placeholder);
    Click(window.VideoImg());
    EXPECT_EQ(shell.opened.size(), 1);

    // The third name in the video category table, at index 2.
    const QString category = TableNames(VideoCategoryTable).at(2);
    double opacity = 1;
    // The callback runs while the upload dialog is open modally, so it reads the dimmed opacity
    // and fills the dialog before OK.
    WhenModal<TForm_YouTubeUpload>([&](TForm_YouTubeUpload& dialog) {
        opacity = window.windowOpacity();
        EXPECT_EQ(dialog.FileNameBox()->text(), output);
        dialog.Account()->UserNameBox()->setEditText("me");
        dialog.Account()->PasswordField()->setText("pw");
        dialog.TitleBox()->setText("My capture");
        dialog.TagsBox()->setText("capture");
        dialog.CategoryList()->setCurrentText(category);
        dialog.DescriptionBox()->setPlainText("Recorded here");
        Click(dialog.OkButton());
    });
    Click(window.UploadButton());
    EXPECT_NEAR(opacity, WindowSkin::kDimmedOpacity, 0.001);
    // OK queues exactly one upload task through the link. The task carries the file, the title and
    // the user name.
    ASSERT_EQ(link.added.size(), 1u);
    const TvdwTaskItem& task = *link.added.front();
    EXPECT_EQ(task.Kind, tkUpload);
    EXPECT_EQ(task.UploadParams.VideoFile, output);
    EXPECT_EQ(task.UploadParams.Title, "My capture");
    EXPECT_EQ(task.UserName, "me");

    // Cancel queues nothing, and the count stays at 1.
    WhenModal<TForm_YouTubeUpload>([](TForm_YouTubeUpload& dialog) { Click(dialog.CancelButton()); });
    Click(window.UploadButton());
    EXPECT_EQ(link.added.size(), 1u);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(VideoCapTest, ShowPictureFitsTheScreenAndMovesWithThePicture)
{
    // The available geometry leaves out desktop panels. Pictures must fit inside it.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const struct {
        QSize picture;
        QSize shown;
    } cases[] = {
        {{320, 240}, {320, 240}},
        {{screen.width() * 2, screen.width() * 3 / 2}, QSize(screen.width() * 2, screen.width() * 3 / 2)
                                                            .scaled(screen - QSize(0, kDialogTitleHeight), Qt::KeepAspectRatio)},
    };
    for (const auto& c : cases) {
        // Both cases write the same file name, so the second overwrites the first.
        const QString file = env.Root() + "SnapShot-1.bmp";
        QImage image(c.picture, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(file, "BMP"));
        TForm_ShowPicture form(file);
        EXPECT_EQ(form.windowTitle(), file);
        EXPECT_EQ(form.Picture()->pixmap().size(), c.shown);
        // The form is the shown picture plus the title bar height.
        EXPECT_EQ(form.size(), c.shown + QSize(0, kDialogTitleHeight));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QPoint before = form.pos();
        QTest::mousePress(form.Picture(), Qt::LeftButton, {}, {10, 10});
        QTest::mouseMove(form.Picture(), {60, 40});
        QTest::mouseRelease(form.Picture(), Qt::LeftButton, {}, {60, 40});
        // Dragging the picture by (50,30) must move the form by the same amount. The position is
        // polled for up to 2 s rather than read once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.pos() == before + QPoint(50, 30); }, 2000))
            << form.pos().x() << "," << form.pos().y();
    }
}

TEST_F(VideoCapTest, ClosingWhileRecordingStopsFirstAndKeepsTheFile)
{
    // Escape and the Exit button are both closers used while recording.
    const std::function<void(TVideoCap&)> closers[] = {
        [](TVideoCap& window) { QTest::keyClick(&window, Qt::Key_Escape); },
        [](TVideoCap& window) { Click(window.ExitButton()); },
    };
    for (const auto& close : closers) {
        TVideoCap window(link);
        window.ConvertVideo()->setChecked(false);
        const QString output = window.OutputFileName()->text();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        RecordASecond(window);
        close(window);
        EXPECT_FALSE(window.isVisible());
        // Closing stops the recording first: Stop is disabled, the hold is released, and the
        // output is over 10000 bytes and shown on the save path line.
        EXPECT_FALSE(window.StopButton()->isEnabled());
        EXPECT_TRUE(shell.screenSaverHolds.isEmpty());
        EXPECT_GT(QFileInfo(output).size(), 10000);
        EXPECT_EQ(window.SavePathLabel()->text(), output);
    }
}
