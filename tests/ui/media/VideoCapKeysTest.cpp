// The capture window's idle picture, saved file line and snapshot preview
// from the keyboard and for assistive tools.
#include "core/app/SiteHosts.h"
#include "ui/DialogSeams.h"
#include "ui/media/VideoCapFixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>

namespace {
// The name a control is pressed by from the keyboard and assistive tools;
// empty when it offers no press.
QString PressOffered(QWidget* control)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    QAccessibleActionInterface* actions = node ? node->actionInterface() : nullptr;
    if (!(control->focusPolicy() & Qt::TabFocus) || !actions
        || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return {};
    return node->text(QAccessible::Name);
}
} // namespace

TEST_F(VideoCapTest, PicturesAndTheSavedFileArePressedWithKeysWhileTheyHaveSomethingToDo)
{
    TVideoCap window(link);
    window.ConvertVideo()->setChecked(false);
    const QString output = window.OutputFileName()->text();
    window.show();
    ASSERT_TRUE(WaitUntilActive(&window));
    EXPECT_EQ(PressOffered(window.SnapShotPreview()), "");
    EXPECT_EQ(PressOffered(window.VideoImg()), "Product Page");
    ASSERT_TRUE(TabTo(window.VideoImg()));
    QTest::keyClick(window.VideoImg(), Qt::Key_Space);
    EXPECT_EQ(shell.opened, QStringList{MakerProductPage()});

    RecordASecond(window);
    Click(window.SnapShotButton());
    ASSERT_FALSE(window.LastSnapShotFile().isEmpty());
    Click(window.StopButton());
    // The last picture of the recording is only a picture.
    EXPECT_EQ(PressOffered(window.VideoImg()), "");
    EXPECT_EQ(window.VideoImg()->cursor().shape(), Qt::ArrowCursor);

    EXPECT_EQ(PressOffered(window.SavePathLabel()), output);
    ASSERT_TRUE(TabTo(window.SavePathLabel()));
    QTest::keyClick(window.SavePathLabel(), Qt::Key_Return);
    EXPECT_EQ(shell.revealed, QStringList{output});

    EXPECT_EQ(PressOffered(window.SnapShotPreview()), "Show Snapshot");
    QString shown;
    WhenModal<TForm_ShowPicture>([&](TForm_ShowPicture& form) {
        shown = form.windowTitle();
        form.reject();
    });
    ASSERT_TRUE(TabTo(window.SnapShotPreview()));
    QTest::keyClick(window.SnapShotPreview(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(shown, window.LastSnapShotFile());

    Click(window.DeleteSnapShotButton());
    EXPECT_EQ(PressOffered(window.SnapShotPreview()), "");
    EXPECT_EQ(shell.opened.size(), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}
