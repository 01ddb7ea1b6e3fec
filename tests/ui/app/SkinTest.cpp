/*
 * Checks the skin pictures and how skinned widgets use them. Every paired button name must have a
 * highlight picture and a "1" picture of the same size with different pixels. Button names must
 * map to the expected spoken words, and lookups must ignore letter case. A skinned button shows
 * its "1" picture at rest and its highlight under the mouse or while it has keyboard focus. A
 * skinned window must lose its frame, get a mask with cut corners, and dim while a modal message
 * box runs inside WhileDimmed.
 */
#include "ui/app/ImageEx.h"
#include "ui/app/KeyboardAccess.h"
#include "ui/app/MessageBox.h"
#include "ui/app/SkinImage.h"
#include "ui/app/WindowSkin.h"
#include "ui/DialogSeams.h"
#include "ui/UiTestSeams.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// Compares converted images, so the label matches whenever it shows the same pixels as the named
// skin picture, however it came to hold them.
bool SamePicture(const QLabel* label, const QString& name)
{
    return label->pixmap().toImage() == SkinPicture(name).toImage();
}
} // namespace

TEST(Skin, EveryButtonHasBothPicturesAndSinglesExist)
{
    // In each of these names the unsuffixed picture is the highlight and the "1" picture is the
    // resting look, and every name must have both.
    const QStringList pairs = {
        "btnSearchVideo", "btnUpload", "btnYoutubeManager", "btnDeleteDuplicates", "btnFilePulverizer",
        "btnDownload", "btnConvert", "btnPlay", "btnStart", "btnStop", "btnExit", "btnMinimize", "bVBlock", "bUp",
        "bDown", "bHBlock", "bLeft", "bRight", "btnSetUp", "btnSetDown", "btnCapture", "btnClearLog", "btnHide",
        "btnClose", "btnOK", "btnCancel", "btnYes", "btnNo", "btnASet", "btnClearAllURL", "btnAddDownloadTask",
        "btnAddUploadTask", "btnChangePW", "btnClearUserInfo", "btnDelete", "btnEdit",
        "btnMyYoutubeUploadedVideos", "btnNewWindow", "btnOnlineWatch", "btnSetDefault", "btnSignIn",
        "btnSignOut", "btnStartSearch", "btnStopSearch", "btnSubmit", "btnUpdate", "BackButton", "ExportButton",
        "FinishButton", "ReplayButton", "ScanNowButton", "SnapShotButton", "StartButton", "StopButton"};
    for (const QString& name : pairs) {
        const QPixmap over = SkinPicture(name);
        const QPixmap designed = SkinPicture(name + "1");
        ASSERT_FALSE(over.isNull()) << name.toStdString();
        ASSERT_FALSE(designed.isNull()) << name.toStdString();
        EXPECT_EQ(over.size(), designed.size()) << name.toStdString();
        // Equal pixels would leave hover and focus with no visible change on that button.
        EXPECT_NE(over.toImage(), designed.toImage()) << "no visible highlight for " << name.toStdString();
    }
    // These names have a single picture, so no "1" partner is looked up for them.
    for (const char* single : {"PageUp", "PageDown", "ProgressbarLeft", "MainTitle", "LogTitle", "AppIcon"})
        EXPECT_FALSE(SkinPicture(single).isNull()) << single;
}

TEST(Skin, ButtonsAreAnnouncedByTheWordsOfTheirPictureNames)
{
    // Pairs of picture name and expected text; the text is not always the name's own words, as
    // btnExit gives Close and SnapShot gives Snapshot.
    const std::pair<const char*, const char*> cases[] = {
        {"btnClearLog", "Clear Log"}, {"btnOK", "OK"},           {"ScanNowButton", "Scan Now"},
        {"Button_VideoStop", "Stop"}, {"btnExit", "Close"},      {"ImageEx_DeleteSnapShot", "Delete Snapshot"},
    };
    for (const auto& [picture, text] : cases)
        EXPECT_EQ(SkinButtonText(picture), text) << picture;
}

TEST(Skin, NamesIgnoreLetterCaseAndMissingNamesLeaveThePicture)
{
    QLabel label;
    // An upper-case name and extension still find the btnOK picture.
    ASSERT_TRUE(LoadSkinImage(&label, "BTNOK", "JPG"));
    EXPECT_TRUE(SamePicture(&label, "btnOK"));
    EXPECT_EQ(SkinPicture("btnok").toImage(), SkinPicture("btnOK").toImage());
    // A failed load returns false and must leave the label's earlier picture in place, which the
    // next check confirms.
    EXPECT_FALSE(LoadSkinImage(&label, "noSuchPicture", "JPG"));
    EXPECT_TRUE(SamePicture(&label, "btnOK"));
}

TEST(Skin, ButtonsSwapToTheHighlightUnderTheMouseAndWithTheKeyboardFocus)
{
    QWidget window;
    WindowSkin skin(&window, 6, 1);
    // Rectangles are x, y, width, height; the second button sits below the first, so there are two
    // separate focus targets.
    TImageEx* button = skin.AddButton(&window, "btnYes", {0, 0, 108, 31});
    TImageEx* other = skin.AddButton(&window, "btnNo", {0, 40, 108, 31});
    // At rest the button shows the "1" picture, with a pointing-hand cursor.
    EXPECT_TRUE(SamePicture(button, "btnYes1"));
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    // Enter and leave are sent straight to the button, so the hover part needs no real mouse
    // movement.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_TRUE(SamePicture(button, "btnYes"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_TRUE(SamePicture(button, "btnYes1"));

    window.show();
    // Keyboard focus only takes effect in an active window, hence showing it and waiting before
    // setFocus.
    ASSERT_TRUE(WaitUntilActive(&window));
    button->setFocus();
    EXPECT_TRUE(SamePicture(button, "btnYes"));
    // The mouse leaving does not take the highlight from the focused button.
    QCoreApplication::sendEvent(button, &enter);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_TRUE(SamePicture(button, "btnYes"));
    // Moving focus away returns the first button to rest and highlights the other.
    other->setFocus();
    EXPECT_TRUE(SamePicture(button, "btnYes1"));
    EXPECT_TRUE(SamePicture(other, "btnNo"));
}

TEST(Skin, WindowIsBorderlessRoundedAndDimmedWhileItsModalDialogIsUp)
{
    QWidget window;
    WindowSkin skin(&window, 6, 1);
    // The mask is checked after the resize to 200x100, so it has to follow the window's size.
    window.resize(200, 100);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));    // the corner is cut
    EXPECT_TRUE(window.mask().contains(QPoint(100, 50)));
    EXPECT_TRUE(window.mask().contains(QPoint(199, 50)));  // the mask reaches one pixel past the client

    double opacityDuringDialog = 0;
    // The message box is answered with Yes, and onAsk records the window opacity while the box is
    // up.
    ScriptedDialogs dialogs{mrYes};
    dialogs.onAsk = [&](const DialogRequest&) { opacityDuringDialog = window.windowOpacity(); };
    const int answer = skin.WhileDimmed([] { return ShowMessageBox("Sure?", mtConfirmation, mbYes | mbNo, 0); });
    EXPECT_EQ(answer, mrYes);
    // 140 of 255 is the dimmed level, about 0.55; once WhileDimmed returns, the window is fully
    // opaque again.
    EXPECT_NEAR(opacityDuringDialog, 140 / 255.0, 0.01);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
}
