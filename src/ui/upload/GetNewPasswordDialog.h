#pragma once
#include "core/download/CookieStore.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class SessionWork;
class TImageEx;
class WindowSkin;

// Asks for the old and the new password of the signed-in account and has
// the site change it, on the account manager's session. The saved account
// is left as it is. UI thread only.
class TForm_GetNewPassword : public QDialog {
    Q_OBJECT
public:
    TForm_GetNewPassword(std::shared_ptr<CookieStore> cookies, const QString& userName, QWidget* parent = nullptr);

    // btnOK: the checks (each failure shows its message and keeps the
    // dialog open), then the change; an accepted change closes the dialog.
    void Confirm();
    bool Busy() const;

    QLineEdit* UserNameBox() const { return userName_; }
    QLineEdit* OldPasswordBox() const { return oldPassword_; }
    QLineEdit* NewPasswordBox() const { return newPassword_; }
    QLineEdit* RetypeBox() const { return retype_; }
    TImageEx* OkButton() const { return ok_; }
    TImageEx* CancelButton() const { return cancel_; }
    TImageEx* CloseButton() const { return close_; }

private:
    std::shared_ptr<CookieStore> cookies_;
    WindowSkin* skin_;
    SessionWork* work_;
    QLineEdit* userName_;
    QLineEdit* oldPassword_;
    QLineEdit* newPassword_;
    QLineEdit* retype_;
    TImageEx* ok_;
    TImageEx* cancel_;
    TImageEx* close_;
};

// Modal; true when the site accepted the new password.
bool ShowChangePasswordDialog(std::shared_ptr<CookieStore> cookies, const QString& userName,
                              QWidget* parent = nullptr);
