/*
 * Builds the skinned log window and makes it the process's log sink for as long as it exists: it
 * registers when constructed and clears the sink when destroyed. Lines can arrive from any thread
 * and are passed to the window's own thread before they touch the text box. Close and Hide both
 * only hide the window, and it is centred the first time it is shown.
 */
#include "ui/app/LogWindow.h"

#include "core/app/Log.h"
#include "ui/app/ImageEx.h"
#include "ui/app/WindowSkin.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QThread>

namespace {
constexpr int kWidth = 756;
constexpr int kHeight = 362;
constexpr int kTitleHeight = 26;
constexpr int kBottomHeight = 44;
constexpr int kFrameWidth = 6;
} // namespace

TForm_Log::TForm_Log(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle("Log");
    skin_ = new WindowSkin(this, 16, 2);
    setFixedSize(kWidth, kHeight);
    // The text area fills the band between the title and bottom strips: 362 - 26 - 44 = 292 pixels
    // high.
    const int middle = kHeight - kTitleHeight - kBottomHeight;
    skin_->AddPicture(this, "LogTitle", {0, 0, kWidth, kTitleHeight}, true);
    skin_->AddPicture(this, "LogFrame", {0, kTitleHeight, kFrameWidth, middle}, true);
    skin_->AddPicture(this, "LogFrame", {kWidth - kFrameWidth, kTitleHeight, kFrameWidth, middle}, true);
    skin_->AddPicture(this, "LogBottom", {0, kHeight - kBottomHeight, kWidth, kBottomHeight}, true);
    close_ = skin_->AddButton(this, "btnClose", {kWidth - 20, 7, 13, 12});
    clear_ = skin_->AddButton(this, "btnClearLog", {kWidth - 224, kHeight - 35, 98, 26});
    hide_ = skin_->AddButton(this, "btnHide", {kWidth - 116, kHeight - 35, 98, 26});

    text_ = new QPlainTextEdit(this);
    text_->setAccessibleName("Log");
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setGeometry(kFrameWidth, kTitleHeight, kWidth - 2 * kFrameWidth, middle);
    text_->setStyleSheet("QPlainTextEdit { background: white; color: #8c8c8c; }");

    connect(clear_, &TImageEx::Clicked, this, &TForm_Log::Clear);
    connect(hide_, &TImageEx::Clicked, this, &QWidget::hide);
    connect(close_, &TImageEx::Clicked, this, &QWidget::hide);
    SetLogSink([this](const QString& line) { AddLogLine(line); });
}

TForm_Log::~TForm_Log()
{
    // Clearing the sink keeps later log calls from reaching a window that has been deleted.
    SetLogSink({});
}

void TForm_Log::AddLogLine(const QString& text)
{
    if (QThread::currentThread() != thread()) {
        // With this as the context object, a call still queued when the window is destroyed is
        // dropped.
        QMetaObject::invokeMethod(this, [this, text] { AddLogLine(text); }, Qt::QueuedConnection);
        return;
    }
    text_->appendPlainText(text);
}

void TForm_Log::Clear()
{
    text_->clear();
}

QStringList TForm_Log::Lines() const
{
    const QString all = text_->toPlainText();
    // Splitting empty text would give one empty line, hence the check.
    return all.isEmpty() ? QStringList() : all.split('\n');
}

void TForm_Log::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

void TForm_Log::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    skin_->CentreOnScreen();
}
