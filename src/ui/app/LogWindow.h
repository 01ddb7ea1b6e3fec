#pragma once
#include <QWidget>

class QPlainTextEdit;
class TImageEx;
class WindowSkin;

// The log window: collects the lines of the task runner, the converter and
// capture while the application runs (nothing is written to disk). While it
// exists it is the application's log sink. Closing only hides it.
class TForm_Log : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Log(QWidget* parent = nullptr);
    ~TForm_Log() override;

    // Appends one line. Any thread: lines from other threads are queued to
    // the window's thread.
    void AddLogLine(const QString& text);
    void Clear();
    QStringList Lines() const;
    QPlainTextEdit* TextBox() const { return text_; }
    TImageEx* ClearButton() const { return clear_; }
    TImageEx* HideButton() const { return hide_; }
    TImageEx* CloseButton() const { return close_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    WindowSkin* skin_;
    QPlainTextEdit* text_;
    TImageEx* clear_;
    TImageEx* hide_;
    TImageEx* close_;
    bool placed_ = false;
};
