/*
 * Dresses a dialog in the skin: a grey body, a title picture as wide as the dialog with a bold
 * caption label over it, the label made a drag handle, and a close button that the caller
 * connects.
 */
#include "ui/app/DialogTitle.h"

#include "ui/app/ImageEx.h"
#include "ui/app/WindowSkin.h"

#include <QLabel>
#include <QWidget>

TImageEx* AddDialogTitle(WindowSkin& skin, QWidget* dialog, const QString& caption)
{
    dialog->setWindowTitle(caption);
    dialog->setAutoFillBackground(true);
    QPalette body = dialog->palette();
    body.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    dialog->setPalette(body);

    // The strip, caption and cross are all laid out from the width read here, so a later resize
    // leaves them where they were; e.g. at width 352 the cross sits at x 332.
    const int width = dialog->width();
    skin.AddPicture(dialog, "MsgTitleMid", {0, 0, width, kDialogTitleHeight}, true);
    auto* label = new QLabel(caption, dialog);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(10, 0, width - 40, kDialogTitleHeight);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(13);
    label->setFont(font);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, QColor(0xe6, 0xee, 0xf8));
    label->setPalette(ink);
    skin.AddDragHandle(label);
    return skin.AddButton(dialog, "btnClose", {width - 20, 7, 13, 12});
}
