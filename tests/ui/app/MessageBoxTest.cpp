/*
 * Checks the message box's size rules, button placement for each button set, the result code each
 * button gives, and keyboard answers. The key tests run ShowMessageBox modally and act from
 * WhenModal's timer. They wait until the box is active, so key presses reach its focused button.
 */
#include "ui/DialogSeams.h"
#include "ui/app/ImageEx.h"
#include "ui/app/MessageBox.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {
// The text's width as laid out in the label's font, with line breaks; the box adds 30 pixels to
// it.
int TextWidth(const TFormMsg& box, const QString& text)
{
    return QFontMetrics(box.MessageLabel()->font()).boundingRect(QRect(), Qt::AlignLeft, text).width();
}
} // namespace

TEST(MessageBox, WidthFollowsTheTextWithAMinimumOf360)
{
    TFormMsg box;
    box.Prepare("Short.", mbOK);
    // A short text is narrower than the minimum, so the box stays 360 wide.
    EXPECT_EQ(box.width(), 360);

    const QString longLine =
        "A task is in progress and this line is long enough to need a wider window than 360 pixels";
    box.Prepare(longLine, mbOK);
    // Guards the next check: the line must be wide enough that the text, not the minimum, sets the
    // width.
    ASSERT_GT(TextWidth(box, longLine) + 30, 360);
    EXPECT_EQ(box.width(), TextWidth(box, longLine) + 30);
    EXPECT_EQ(box.height(), box.MessageLabel()->height() + 129);
}

TEST(MessageBox, EachLineBreakMakesTheWindowTaller)
{
    TFormMsg box;
    box.Prepare("one", mbOK);
    const int oneLine = box.height();
    // Both \r and \r\n count as one break. Two breaks add about two line spacings (within 2
    // pixels), and the label shows them as \n.
    box.Prepare("one\rtwo\r\nthree", mbOK);
    const int lineHeight = QFontMetrics(box.MessageLabel()->font()).lineSpacing();
    EXPECT_NEAR(box.height() - oneLine, 2 * lineHeight, 2);
    EXPECT_EQ(box.MessageLabel()->text(), "one\ntwo\nthree");
}

TEST(MessageBox, ButtonsArePlacedByTheSet)
{
    TFormMsg box;
    box.Prepare("Question?", mbYes | mbNo);
    const int w = box.width();
    EXPECT_TRUE(box.Button(mbYes)->isVisibleTo(&box));
    EXPECT_TRUE(box.Button(mbNo)->isVisibleTo(&box));
    EXPECT_FALSE(box.Button(mbOK)->isVisibleTo(&box));
    // Yes and No sit either side of the centre with a 20 pixel gap. For w = 360, No starts at 190
    // and Yes ends at 170.
    EXPECT_EQ(box.Button(mbNo)->x(), w / 2 + 10);
    EXPECT_EQ(box.Button(mbYes)->geometry().right() + 1, box.Button(mbNo)->x() - 20);
    EXPECT_EQ(box.Button(mbYes)->size(), QSize(108, 31));

    box.Prepare("Notice.", mbOK);
    EXPECT_FALSE(box.Button(mbYes)->isVisibleTo(&box));
    EXPECT_TRUE(box.Button(mbOK)->isVisibleTo(&box));
    // A lone OK, 98 wide, is centred: x = width / 2 - 49.
    EXPECT_EQ(box.Button(mbOK)->x(), box.width() / 2 - 98 / 2);
    EXPECT_EQ(box.Button(mbOK)->size(), QSize(98, 22));

    box.Prepare("Choose.", mbOK | mbCancel);
    EXPECT_EQ(box.Button(mbCancel)->x(), box.width() / 2 + 10);
    EXPECT_EQ(box.Button(mbOK)->geometry().right() + 1, box.Button(mbCancel)->x() - 20);

    box.Prepare("Three ways.", mbYes | mbNo | mbCancel);
    // With three buttons, the middle one, No, is centred, and Cancel starts 20 pixels after its
    // right edge.
    EXPECT_EQ(box.Button(mbNo)->x(), box.width() / 2 - 108 / 2);
    EXPECT_EQ(box.Button(mbCancel)->x(), box.Button(mbNo)->geometry().right() + 1 + 20);
}

TEST(MessageBox, EachButtonClosesWithItsResultCode)
{
    const struct {
        int buttons;
        int pressed; // 0: the close button
        int result;
    } cases[] = {
        {mbYes | mbNo, mbYes, mrYes}, {mbYes | mbNo, mbNo, mrNo}, {mbOK, mbOK, mrOK},
        {mbOK | mbCancel, mbCancel, mrCancel}, {mbYes | mbNo, 0, mrNone},
    };
    for (const auto& c : cases) {
        TFormMsg box;
        box.Prepare("Pick one", c.buttons);
        // The click is queued, so it runs only once exec() has entered its modal loop.
        QTimer::singleShot(0, &box, [&] { QTest::mouseClick(box.Button(c.pressed), Qt::LeftButton); });
        EXPECT_EQ(box.exec(), c.result) << "buttons " << c.buttons << " pressed " << c.pressed;
    }
}

// Keys go where a user's go: to the focused control of the active box.
TEST(MessageBox, EnterGivesTheFocusedAnswerAndEscapeTheCancellingOne)
{
    const struct {
        int buttons;
        std::vector<Qt::Key> keys;
        int result;
    } cases[] = {
        {mbYes | mbNo | mbCancel, {Qt::Key_Return}, mrYes},
        {mbYes | mbNo | mbCancel, {Qt::Key_Tab, Qt::Key_Return}, mrNo},
        {mbYes | mbNo | mbCancel, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, mrCancel},
        {mbOK | mbCancel, {Qt::Key_Enter}, mrOK},
        {mbYes | mbNo | mbCancel, {Qt::Key_Escape}, mrCancel},
        {mbYes | mbNo, {Qt::Key_Escape}, mrNo},
        {mbOK, {Qt::Key_Escape}, mrOK},
    };
    for (const auto& c : cases) {
        // Set up before ShowMessageBox, which blocks in the modal loop where this timer fires.
        WhenModal<TFormMsg>([&](TFormMsg& box) {
            if (WaitUntilActive(&box))
                for (Qt::Key key : c.keys)
                    QTest::keyClick(QApplication::focusWidget(), key);
            // done(-1) closes a box the keys left open, so the loop cannot hang and the mismatch
            // shows as -1.
            if (box.isVisible())
                box.done(-1); // the keys did not answer
        });
        EXPECT_EQ(ShowMessageBox("Delete the task?", mtConfirmation, c.buttons), c.result)
            << "buttons " << c.buttons << " first key " << c.keys.front();
    }
}
