#pragma once
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class TImageEx;
class WindowSkin;

// Dialog kinds (accepted, change nothing in the window), button bits and
// result codes, with the values of the platform's standard message dialog.
enum TMsgDlgType : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };
enum TMsgDlgButton : int { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
enum TModalResult : int { mrNone = 0, mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The application's skinned message box.
class TFormMsg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 360;

    explicit TFormMsg(QWidget* parent = nullptr);

    // Sets the text (line breaks: "\r", "\r\n" or "\n"), sizes the window to
    // it and shows and places the buttons of the set (mb* bits).
    void Prepare(const QString& text, int buttons);

    QLabel* MessageLabel() const { return label_; }
    // The button of one mb* bit; the close button for 0.
    TImageEx* Button(int buttonBit) const;

protected:
    void showEvent(QShowEvent* event) override;
    // Escape answers with the box's cancelling button: Cancel, else No, else OK.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Arrange(int buttons);

    WindowSkin* skin_;
    QWidget* panel_;
    QLabel* label_;
    TImageEx* titleMid_;
    TImageEx* titleRight_;
    TImageEx* close_;
    TImageEx* yes_;
    TImageEx* no_;
    TImageEx* ok_;
    TImageEx* cancel_;
    int escapeAnswer_ = mrOK;
};

// Shows the message box modally and returns its result (mr*; mrNone when
// closed with its close button). helpContext is ignored.
int ShowMessageBox(const QString& text, int kind, int buttons, int helpContext = 0);

// The platform's standard message dialog, for the few confirmations and
// errors that use it. Same button bits and result codes; an empty title is
// the application's name, defaultButton (an mb* bit) the focused button.
int ShowPlatformMessage(QWidget* parent, int kind, const QString& text, int buttons, const QString& title = {},
                        int defaultButton = 0);

// Test seam: while an answerer is set, no dialog runs modally; the answerer
// sees each request (box is the prepared skinned box, or null for a platform
// dialog) and its return value is the result.
struct DialogRequest {
    QString text;
    int buttons = 0;
    TFormMsg* box = nullptr;
    QString title; // platform dialogs only
};
using DialogAnswerer = std::function<int(const DialogRequest& request)>;
void SetDialogAnswerer(DialogAnswerer answerer);
