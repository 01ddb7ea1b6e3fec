/*
 * Gives the skin's picture buttons and text links keyboard and assistive-technology access: label
 * texts, the keys that press, the focus mark, a dialog-wide Enter handler and an accessibility
 * factory. The key handler and the accessibility actions both end in the control's Press slot, so
 * every route has the same effect as a click.
 */
#include "ui/app/KeyboardAccess.h"

#include "ui/app/ImageEx.h"
#include "ui/app/TextLink.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionFocusRect>

QString SkinButtonText(const QString& name)
{
    // Names whose split words would not read right get fixed texts here; the lookup is exact and
    // case-sensitive.
    static const QHash<QString, QString> texts = {
        {"btnSearchVideo", "Search"},       {"btnYoutubeManager", "Manager"},
        {"btnDeleteDuplicates", "Duplicates"}, {"btnFilePulverizer", "Shredder"},
        {"btnSetUp", "Move Up"},            {"btnSetDown", "Move Down"},
        {"btnExit", "Close"},               {"btnASet", "Advanced Settings"},
        {"btnClearAllURL", "Clear All URLs"}, {"btnMyYoutubeUploadedVideos", "My Uploaded Videos"},
        {"ImageEx_OpenFile", "Open File"},  {"Video_Continue", "Play"},
        {"Button_PasuePlay", "Pause"},      {"Button_VideoStop", "Stop"},
        {"SnapShotButton", "SnapShot"},     {"ImageEx_DeleteSnapShot", "Delete Snapshot"},
        {"ImageEx_GotoDir", "Browse Snapshot"},
    };
    if (const auto found = texts.constFind(name); found != texts.constEnd())
        return *found;
    // The rest read as their words: "btnClearLog" is "Clear Log", "ScanNowButton" "Scan Now".
    QString words = name;
    // The anchors limit this to one leading prefix and one trailing Button; e.g. "ImageEx_SaveAs"
    // loses only its prefix.
    words.remove(QRegularExpression("^(btn|Button_|ImageEx_)|Button$"));
    // A space goes only between a lower-case letter and the capital after it, so runs of capitals
    // stay together: "btnOK" gives "OK".
    words.replace(QRegularExpression("([a-z])([A-Z])"), "\\1 \\2");
    return words;
}

bool IsPressKey(const QKeyEvent* event)
{
    const int key = event->key();
    // Auto-repeat is refused, so holding the key presses once. The keypad flag is masked out, so
    // keypad Enter counts while Shift, Ctrl or Alt blocks the press.
    return !event->isAutoRepeat() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void DrawFocusMark(QWidget* widget)
{
    // White dots on a black line show on the dark and the light parts of the skin.
    QPainter painter(widget);
    // Pulling in one pixel at the top and left and two at the right and bottom leaves a one-pixel
    // margin on every side; e.g. a 98 by 26 button gets a mark from (1,1) to (96,24).
    const QRect mark = widget->rect().adjusted(1, 1, -2, -2);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(mark);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.drawRect(mark);
}

void SetPressable(TImageEx* picture, const QString& name)
{
    // An empty name is what marks a plain picture; the accessible role below reads the same name
    // and focus policy back.
    const bool pressable = !name.isEmpty();
    picture->setAccessibleName(name);
    picture->setFocusPolicy(pressable ? Qt::StrongFocus : Qt::NoFocus);
    picture->setCursor(pressable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

namespace {
// Installed on the dialog, it sees only the keys that reach the dialog itself, after a focused
// control has declined them. The dialog is its parent, so it goes with it.
class DefaultButtonFilter : public QObject {
public:
    DefaultButtonFilter(QWidget* dialog, TImageEx* button) : QObject(dialog), button_(button) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only an unmodified, non-repeated Enter or Return counts; Space is left to the focused
        // control.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || !IsPressKey(key))
            return false;
        // A hidden or disabled default button lets the key pass on as if there were no filter.
        if (!button_->isVisible() || !button_->isEnabled())
            return false;
        button_->Press();
        return true;
    }

private:
    TImageEx* button_;
};

// A control pressed through its Press slot.
class PressableAccessible : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // Plain pictures (no focus, no name) stay pictures.
    QAccessible::Role role() const override
    {
        if (qobject_cast<TImageEx*>(widget()) && widget()->focusPolicy() == Qt::NoFocus
            && widget()->accessibleName().isEmpty())
            return QAccessible::Graphic;
        return QAccessibleWidget::role();
    }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        // When there is no accessible name, a label's own text is announced instead.
        if (t == QAccessible::Name && text.isEmpty())
            if (auto* label = qobject_cast<QLabel*>(widget()))
                text = label->text();
        return text;
    }

    QStringList actionNames() const override
    {
        if (role() == QAccessible::Graphic)
            return QAccessibleWidget::actionNames();
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    // Pressed from the event loop, so a tool asking over AT-SPI has its
    // answer before a modal dialog the press opens starts its own loop.
    void doAction(const QString& action) override
    {
        if (action == pressAction() && role() != QAccessible::Graphic)
            QMetaObject::invokeMethod(widget(), "Press", Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }
};

// Returning null leaves any other object to Qt's other factories and built-in interfaces.
QAccessibleInterface* PressableFactory(const QString&, QObject* object)
{
    if (auto* image = qobject_cast<TImageEx*>(object)) {
        return new PressableAccessible(image, QAccessible::Button);
    }
    if (auto* link = qobject_cast<TextLink*>(object))
        return new PressableAccessible(link, QAccessible::Link);
    return nullptr;
}
} // namespace

void SetDefaultButton(QWidget* dialog, TImageEx* button)
{
    dialog->installEventFilter(new DefaultButtonFilter(dialog, button));
}

void InstallAccessibleControls()
{
    // A function-local static runs the installation once, and thread-safely under C++ rules,
    // however many controls call this.
    static const bool installed = [] {
        QAccessible::installFactory(PressableFactory);
        return true;
    }();
    (void)installed;
}
