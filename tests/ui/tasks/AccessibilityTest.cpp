// Every interactive control of the main window, the log window, the message
// box and the task dialogs is named, pressable and reachable for assistive
// tools and the keyboard; a download-and-convert task runs from keys alone.
#include "core/app/DataFolder.h"
#include "core/convert/OutputFormats.h"
#include "core/tasks/TaskItem.h"
#include "support/FakeSite.h"
#include "ui/DialogSeams.h"
#include "ui/app/MessageBox.h"
#include "ui/convert/AddTaskDialog.h"
#include "ui/convert/ConversionSettingsDialog.h"
#include "ui/duplicates/DeleteDuplicatesForm.h"
#include "ui/media/PlayerForm.h"
#include "ui/media/VideoCap.h"
#include "ui/search/PopBox.h"
#include "ui/search/SearchWindow.h"
#include "ui/tasks/QtTaskGrid.h"
#include "ui/tasks/SkinScrollBar.h"
#include "ui/upload/ChangeVideoInfoDialog.h"
#include "ui/upload/GetNewPasswordDialog.h"
#include "ui/upload/UploadDialog.h"
#include "ui/upload/YouTubeManager.h"
#include "MainWindowFixture.h"
#include "OneVideoSite.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>

namespace {
bool Interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::Link:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

bool Pressable(QAccessible::Role role)
{
    return role == QAccessible::Button || role == QAccessible::Link || role == QAccessible::PageTab;
}

// Walks the shown part of the tree; items of lists and grids are their
// owner's business and are left out.
void Walk(QAccessibleInterface* node, const QString& path, QStringList& faults)
{
    // Hidden, invalid or missing nodes end the walk, and their children are skipped with them.
    if (!node || !node->isValid() || node->state().invisible)
        return;
    const QAccessible::Role role = node->role();
    const QString name = node->text(QAccessible::Name).trimmed();
    // The path joins names with '/'. A node with no name is shown as objectName(ClassName), so
    // each fault line says where it is.
    const QString here = path + "/" + (name.isEmpty() ? node->object()->objectName() + "(" + node->object()->metaObject()->className() + ")" : name);
    const auto offersPress = [node] {
        QAccessibleActionInterface* actions = node->actionInterface();
        return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
    };
    // A graphic that offers a press is reported as a fault.
    if (role == QAccessible::Graphic && offersPress())
        faults << here + ": a picture offering a press";
    if (Interactive(role)) {
        // On Linux a list box's name is its current entry; screen readers
        // take what it is for from its label. "..." or "+" says nothing.
        if (role == QAccessible::ComboBox) {
            // A combo box is checked for a Label relation instead of a name, since its name is its
            // current entry.
            if (node->relations(QAccessible::Label).isEmpty())
                faults << here + ": no label";
        } else if (!name.contains(QRegularExpression("\\w"))) {
            faults << here + ": no name";
        }
        // Disabled controls are exempt from the focus and press checks.
        if (!node->state().focusable && !node->state().disabled)
            faults << here + ": not reachable from the keyboard";
        if (Pressable(role) && !node->state().disabled && !offersPress())
            faults << here + ": no press action";
        // Tab walking the cells would keep the keyboard inside the grid.
        if (auto* view = qobject_cast<QAbstractItemView*>(node->object()); view && view->tabKeyNavigation())
            faults << here + ": Tab does not leave it";
        // Tables, lists, trees and combo boxes are leaves here; their items are not walked.
        if (role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree
            || role == QAccessible::ComboBox)
            return;
    }
    for (int i = 0; i < node->childCount(); ++i)
        Walk(node->child(i), here, faults);
}

// Tab enters a group of radio buttons at its checked one; the arrows move
// within the group.
const QObject* TabStop(const QWidget* widget)
{
    // Radios in a QButtonGroup count as their group, and loose radios count as their parent.
    // Reaching any radio of a set therefore counts for all of them, since Tab stops only on the
    // checked one.
    if (const auto* radio = qobject_cast<const QRadioButton*>(widget); radio && radio->group())
        return radio->group();
    if (qobject_cast<const QRadioButton*>(widget))
        return widget->parent();
    return widget;
}

// A hand cursor of its own marks a control that takes clicks.
bool ClickedWithTheMouse(const QWidget* widget)
{
    // WA_SetCursor is true only for a cursor set on this widget itself, so a hand cursor inherited
    // from a parent does not count.
    return widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor
           && !widget->testAttribute(Qt::WA_TransparentForMouseEvents);
}

// A caption lying on a button the keyboard reaches, or a part of a known
// mouse double.
bool HasKeyboardStandIn(const QWidget* widget, const QSet<const QWidget*>& mouseDoubles)
{
    // A widget counts as covered if it, or any widget it sits inside, is listed as a mouse double,
    // or if a direct sibling with exactly the same geometry takes Tab focus.
    for (const QWidget* part = widget; part; part = part->parentWidget())
        if (mouseDoubles.contains(part))
            return true;
    for (const QWidget* sibling : widget->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (sibling != widget && sibling->geometry() == widget->geometry() && (sibling->focusPolicy() & Qt::TabFocus))
            return true;
    return false;
}

QString Describe(QWidget* widget)
{
    // The accessible name is used first, then the object name, then a label's text.
    QString name = widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName();
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && name.isEmpty())
        name = label->text();
    return name + "(" + widget->metaObject()->className() + ")";
}

// Presses Tab round the window: every shown control that takes the focus
// is reached and none keeps it (a date edit may step through its few
// sections first).
void CheckTabCycle(QWidget* window, const QSet<const QWidget*>& mouseDoubles, QStringList& faults)
{
    // Key presses sent before the window is active could reach another window, so the check stops
    // with one fault instead.
    if (!WaitUntilActive(window)) {
        faults << "never became the active window";
        return;
    }
    QList<QWidget*> focusable;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Widgets of other windows, hidden, disabled, or with a focus proxy are skipped; only a
        // shown, enabled control counts.
        if (widget->window() != window || !widget->isVisibleTo(window) || !widget->isEnabled() || widget->focusProxy())
            continue;
        if (widget->focusPolicy() & Qt::TabFocus)
            focusable << widget;
        else if (ClickedWithTheMouse(widget) && !HasKeyboardStandIn(widget, mouseDoubles))
            faults << Describe(widget) + ": clicked with the mouse only";
    }
    // Up to four presses may stay inside one control, for the sections of a date edit.
    constexpr int kMostPressesInOneControl = 4;
    QSet<const QObject*> reached;
    int pressesHere = 0;
    // The loop runs 4·n+2 presses. With 5 controls that is 22, enough to go all the way round even
    // if every control took four presses.
    for (qsizetype i = 0; i < kMostPressesInOneControl * focusable.size() + 2; ++i) {
        QWidget* before = QApplication::focusWidget();
        reached << TabStop(before);
        // With nothing focused, the press goes to the window itself.
        QTest::keyClick(before ? before : window, Qt::Key_Tab);
        // Counts the presses in a row that left the focus where it was; any move resets the count
        // to zero.
        pressesHere = QApplication::focusWidget() == before ? pressesHere + 1 : 0;
        // With a single focusable control, the focus staying put is expected, so that case is not
        // a fault.
        if (before && pressesHere == kMostPressesInOneControl && focusable.size() > 1) {
            faults << Describe(before) + ": keeps the focus on Tab";
            return;
        }
    }
    // Reached controls are compared by tab stop, so one radio of a set stands for all of them.
    for (QWidget* widget : focusable)
        if (!reached.contains(TabStop(widget)))
            faults << Describe(widget) + ": not reached with Tab";
}

// One line per fault, empty when there is none. Every page of the window's
// stacks and tabs is shown in turn. mouseDoubles: controls that repeat, for
// the mouse, what the keyboard does elsewhere.
std::string Faults(QWidget* window, const QSet<const QWidget*>& mouseDoubles = {})
{
    window->show();
    QStringList faults;
    const auto check = [&] {
        Walk(QAccessible::queryAccessibleInterface(window), window->metaObject()->className(), faults);
        CheckTabCycle(window, mouseDoubles, faults);
    };
    // The window is checked as shown first, then on every other page of each stack, and each stack
    // is set back to its page afterwards.
    check();
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        const int shown = stack->currentIndex();
        for (int page = 0; page < stack->count(); ++page)
            if (page != shown) {
                stack->setCurrentIndex(page);
                check();
            }
        stack->setCurrentIndex(shown);
    }
    // A fault seen on several pages is listed once. The joined text is empty when there is none,
    // so a failed EXPECT_EQ prints the fault lines.
    faults.removeDuplicates();
    return faults.join('\n').toStdString();
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Keys go to whatever widget has the focus at that moment, as a user's typing would.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

QAccessibleInterface* FindByName(QAccessibleInterface* node, const QString& name)
{
    // Searches depth first and returns the first node that is a button with exactly this name.
    if (node->text(QAccessible::Name) == name && node->role() == QAccessible::Button)
        return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* found = FindByName(node->child(i), name))
            return found;
    return nullptr;
}
} // namespace

TEST_F(MainWindowTest, EveryControlOfTheWindowsIsNamedPressableAndReachable)
{
    // The skin's scroll bars and the corner that hides them double the
    // grid's own scrolling, which the keyboard uses.
    QLabel* corner = nullptr;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text() == "+")
            corner = label;
    ASSERT_NE(corner, nullptr);
    const QSet<const QWidget*> mouseDoubles{window->VerticalBar(), window->HorizontalBar(), corner};
    EXPECT_EQ(Faults(window.get(), mouseDoubles), "");
    EXPECT_EQ(Faults(log.get()), "");
    TFormMsg box;
    box.Prepare("Delete the task?", mbYes | mbNo | mbCancel);
    EXPECT_EQ(Faults(&box), "");
    // The add-task dialog is checked in both modes, download and convert.
    for (int mode : {tkDownload, tkConvert}) {
        TForm_AddTask dialog;
        dialog.Open(nullptr, mode);
        EXPECT_EQ(Faults(&dialog), "") << "mode " << mode;
    }
    TForm_VCS settings;
    EXPECT_EQ(Faults(&settings), "");
    TForm_YouTubeUpload upload(nullptr);
    EXPECT_EQ(Faults(&upload), "");
    TForm_YouTubeManager manager(*window);
    EXPECT_EQ(Faults(&manager), "");
    TForm_ChangeVideoInfo videoInfo(DefaultUploadParameter(), std::make_shared<CookieStore>());
    EXPECT_EQ(Faults(&videoInfo), "");
    TForm_GetNewPassword password(std::make_shared<CookieStore>(), "someone");
    EXPECT_EQ(Faults(&password), "");
}

TEST_F(MainWindowTest, EveryControlOfTheToolWindowsIsNamedPressableAndReachable)
{
    FakeSite site; // the search window's start-up panel asks the sites
    FakeSiteRouting routing(site);
    TForm_SearchVideo search(*window);
    EXPECT_EQ(Faults(&search), "");
    // Its page tabs are buttons too.
    QAccessibleInterface* popular = FindByName(QAccessible::queryAccessibleInterface(&search), "Popular Videos");
    ASSERT_NE(popular, nullptr);
    popular->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.CategoryList()->isVisible(); }, 5000));
    EXPECT_EQ(Faults(&search), "");
    TPlayerForm player;
    EXPECT_EQ(Faults(&player), "");
    // The variable is set only while TVideoCap is built.
    qputenv("CLIPFOLIO_TEST_DEVICES", "1");
    TVideoCap capture(*window);
    qunsetenv("CLIPFOLIO_TEST_DEVICES");
    EXPECT_EQ(Faults(&capture), "");
    const QString still = env.Root() + "still.png";
    // The picture window needs a real file, so a small PNG is written to the temporary root first.
    QImage(64, 48, QImage::Format_RGB32).save(still);
    TForm_ShowPicture picture(still);
    EXPECT_EQ(Faults(&picture), "");
    TDeleteDuplicatesForm duplicates;
    EXPECT_EQ(Faults(&duplicates), "");
    TForm_PopBox panel(*window);
    EXPECT_EQ(Faults(&panel), "");
}

TEST_F(MainWindowTest, ToolButtonsAreButtonsNamedAfterTheirActionWithTheHintAsDescription)
{
    window->show();
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window.get());
    for (const char* name : {"Search", "Upload", "Download", "Convert", "Manager", "Capture", "Play", "Duplicates",
                             "Shredder", "Start", "Move Up", "Move Down", "Minimize", "Close"})
        EXPECT_NE(FindByName(root, name), nullptr) << name;
    QAccessibleInterface* convert = FindByName(root, "Convert");
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(convert->text(QAccessible::Description), "Add a task to convert a video file");

    // Pressing through the action runs the command, as a click does, once
    // the tool has its answer.
    convert->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The dialog does not open inside the press; it opens a little later, which the wait allows
    // for.
    EXPECT_TRUE(dialogModes.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogModes.empty(); }, 5000));
    EXPECT_EQ(dialogModes, std::vector{TaskDialogMode::Convert});

    // The grid announces its column headers.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(window->Table());
    ASSERT_NE(grid->tableInterface(), nullptr);
    QStringList headers;
    for (int column = 0; column < window->Table()->columnCount(); ++column)
        headers << grid->tableInterface()->columnDescription(column);
    // The first column, the task's kind, has no heading of its own.
    EXPECT_EQ(headers.mid(1), QStringList({"Source File/URL", "File Size", "Destination", "State", "Progress"}));
}

TEST_F(MainWindowTest, ShortcutsAndTheMenuKeyReachTheCommands)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Ctrl+N opens the download dialog.
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogModes, std::vector{TaskDialogMode::Download});

    AddConvertTasks({"a.mkv", "b.mkv"});
    window->SelectRows(2, 2);
    // The delete confirmation gets the scripted answer Yes, so Delete removes one of the two
    // tasks.
    ScriptedDialogs answers{mrYes};
    QTest::keyClick(window->Table(), Qt::Key_Delete);
    EXPECT_EQ(window->Tasks().Count(), 1);

    window->SelectRows(1, 1);
    window->Table()->setFocus();
    // Shift+F10 and the Menu key each open the grid's menu, which is hidden again after each
    // check.
    QTest::keyClick(window->Table(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->GridMenu()->isVisible(); }, 5000));
    window->GridMenu()->hide();
    QTest::keyClick(window->Table(), Qt::Key_Menu);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->GridMenu()->isVisible(); }, 5000));
    window->GridMenu()->hide();
}

TEST(KeyboardOnly, DownloadAndConvertTaskRunsFromKeysAlone)
{
    OneVideoSite site("clipKEY");
    ASSERT_TRUE(site.clipMade);

    TForm_Log log;
    TForm_BAT window(&log);
    window.show();
    ASSERT_TRUE(WaitUntilActive(&window));
    const QString outputFolder = site.env.Root() + "videos";
    QStringList missed; // controls the keys did not reach
    // The handler runs when the add-task dialog opens modally. Each control is reached with Tab
    // only while nothing has been missed yet, so the first miss stops the later steps.
    WhenModal<TForm_AddTask>([&](TForm_AddTask& dialog) {
        const auto reach = [&](QWidget* control, const char* name) {
            if (missed.isEmpty() && !TabTo(control))
                missed << name;
            return missed.isEmpty();
        };
        if (!WaitUntilActive(&dialog))
            missed << "dialog";
        else if (QApplication::focusWidget() != dialog.AddressBox())
            missed << "address box as the first focus";
        QTest::keyClicks(QApplication::focusWidget(), "http://www.youtube.com/watch?v=clipKEY");
        // Space checks the Convert box only if it is not checked already.
        if (reach(dialog.ConvertBox(), "ConvertBox") && !dialog.ConvertBox()->isChecked())
            Key(Qt::Key_Space);
        if (reach(dialog.FormatList(), "FormatList")) {
            const int mp4 = OutputFormatIndexOfExt(".mp4");
            // The arrow keys step the format list until its current index is the .mp4 entry, from
            // either side.
            while (dialog.FormatList()->currentIndex() < mp4)
                Key(Qt::Key_Down);
            while (dialog.FormatList()->currentIndex() > mp4)
                Key(Qt::Key_Up);
        }
        if (reach(dialog.FolderBox(), "FolderBox")) {
            // Ctrl+A selects the folder box's text so the typed folder replaces it, and Return
            // accepts the dialog.
            Key(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), outputFolder);
            Key(Qt::Key_Return);
        }
        // If a step failed and the dialog is still open, it is rejected so the modal loop returns.
        if (dialog.isVisible())
            dialog.reject();
    });
    // The Download tool button, pressed with Space.
    ASSERT_TRUE(TabTo(window.findChild<TImageEx*>("btnDownload")));
    Key(Qt::Key_Space);
    EXPECT_EQ(missed.join(", ").toStdString(), "");
    ASSERT_EQ(window.Tasks().Count(), 1);
    // The kind "DC" marks a task that both downloads and converts.
    EXPECT_EQ(window.Grid().Cell(1, tcKind), "DC");

    ASSERT_TRUE(WaitUntilActive(&window));
    ASSERT_TRUE(TabTo(window.StartButton()));
    Key(Qt::Key_Return);
    ASSERT_TRUE(window.Running());
    // The run may take up to a minute. Success means the Finished state and a non-empty
    // yt_clipKEY.mp4 in the chosen folder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Running(); }, 60000));
    EXPECT_EQ(window.Grid().Cell(1, tcState), "Finished");
    EXPECT_TRUE(QFileInfo(outputFolder + "/yt_clipKEY.mp4").size() > 0);
}
