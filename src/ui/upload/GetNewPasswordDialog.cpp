/*
 * Builds and runs the change-password dialog: a read-only account name and three masked fields in
 * a form, with OK, Cancel and the title close button. Confirm checks the fields in order, then
 * hands the change to SessionWork. Its worker calls ChangePassword with the dialog's cookie store.
 * The completion, on the UI thread, reports the outcome and closes the dialog only when the change
 * succeeded.
 */
#include "ui/upload/GetNewPasswordDialog.h"

#include "core/upload/WebSession.h"
#include "ui/app/DialogTitle.h"
#include "ui/app/ImageEx.h"
#include "ui/app/MessageBox.h"
#include "ui/app/WindowSkin.h"
#include "ui/upload/SessionWork.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {
constexpr int kWidth = 380;
constexpr int kHeight = 210;

QLineEdit* PasswordField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    return field;
}
} // namespace

TForm_GetNewPassword::TForm_GetNewPassword(std::shared_ptr<CookieStore> cookies, const QString& userName,
                                           QWidget* parent)
    : QDialog(parent), cookies_(std::move(cookies))
{
    skin_ = new WindowSkin(this, 16, 1);
    setFixedSize(kWidth, kHeight);
    close_ = AddDialogTitle(*skin_, this, "Change Password");
    work_ = new SessionWork(this);

    auto* fields = new QWidget(this);
    // kWidth - 32 leaves 16 pixels on each side; the panel starts 12 pixels below the title bar.
    fields->setGeometry(16, kDialogTitleHeight + 12, kWidth - 32, 120);
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    userName_ = new QLineEdit(userName, fields);
    userName_->setObjectName("Edit_UserName");
    // The name comes from the caller and is the account the change is sent for, so it cannot be
    // edited.
    userName_->setReadOnly(true);
    oldPassword_ = PasswordField("MaskEdit_OldPW", fields);
    newPassword_ = PasswordField("MaskEdit_NewPW1", fields);
    retype_ = PasswordField("MaskEdit_NewPW2", fields);
    form->addRow("Account Name", userName_);
    form->addRow("Old Password", oldPassword_);
    form->addRow("New Password", newPassword_);
    form->addRow("Retype New Password", retype_);

    ok_ = skin_->AddButton(this, "btnOK", {kWidth / 2 - 108, kHeight - 36, 98, 22});
    cancel_ = skin_->AddButton(this, "btnCancel", {kWidth / 2 + 10, kHeight - 36, 98, 22});
    connect(ok_, &TImageEx::Clicked, this, &TForm_GetNewPassword::Confirm);
    connect(cancel_, &TImageEx::Clicked, this, &QDialog::reject);
    connect(close_, &TImageEx::Clicked, this, &QDialog::reject);
}

bool TForm_GetNewPassword::Busy() const
{
    return work_->Busy();
}

void TForm_GetNewPassword::Confirm()
{
    if (work_->Busy())
        return;
    // Every message is shown while the skin is dimmed; kind picks the message type.
    const auto ask = [this](int kind, const QString& text) {
        skin_->WhileDimmed([&] { return ShowPlatformMessage(this, kind, text, mbOK); });
    };
    // Checked in this order, so the first empty field is named and focused; e.g. with only the old
    // password filled, "New Password ?" shows and the new field gets focus.
    const std::pair<QLineEdit*, const char*> required[] = {
        {oldPassword_, "Old Password ?"}, {newPassword_, "New Password ?"}, {retype_, "Retype New Password ?"}};
    for (const auto& [field, question] : required) {
        if (field->text().isEmpty()) {
            ask(mtConfirmation, question);
            field->setFocus();
            return;
        }
    }
    // A mismatch keeps the dialog open without clearing or focusing a field.
    if (newPassword_->text() != retype_->text()) {
        ask(mtConfirmation, "New Password Error !");
        return;
    }
    auto changed = std::make_shared<bool>(false);
    work_->Start(
        cookies_,
        [changed, user = userName_->text(), old = oldPassword_->text(), fresh = newPassword_->text()](
            HttpClient& client) { *changed = ChangePassword(client, user, old, fresh); },
        [this, changed, ask] {
            if (!*changed) {
                ask(mtInformation, "Change Password Fail .");
                return;
            }
            // The success message is modal and is shown before accept closes the dialog.
            ask(mtInformation, "Change Password Successed .");
            accept();
        });
}

bool ShowChangePasswordDialog(std::shared_ptr<CookieStore> cookies, const QString& userName, QWidget* parent)
{
    TForm_GetNewPassword dialog(std::move(cookies), userName, parent);
    return dialog.exec() == QDialog::Accepted;
}
