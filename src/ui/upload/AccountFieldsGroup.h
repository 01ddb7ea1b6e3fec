#pragma once
#include "core/upload/AccountFields.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The account fields of the add task dialog, the upload dialog and the
// account manager: user name (a list of the saved names, with typing),
// password, "Save my password" and the hidden "Load Default Account". The
// controls forward every change to an AccountFields model and show what it
// holds afterwards. UI thread only.
class AccountFieldsGroup : public QWidget {
    Q_OBJECT
public:
    explicit AccountFieldsGroup(QWidget* parent = nullptr);

    // Re-reads the saved names, keeping the typed user name.
    void RefillNames();
    // Puts an account into the fields (the password after the name, so the
    // given password wins over a saved one).
    void SetAccount(const QString& userName, const QString& password);
    void LoadDefaultAccount();
    // Saves the account when a user name is given and "Save my password" is
    // ticked; a name that cannot be saved is refused with a message.
    void SaveOnConfirm();
    // Deletes the typed account and empties both fields.
    void ClearUserInfo();

    QString UserName() const;
    QString Password() const;

    QComboBox* UserNameBox() const { return userName_; }
    QLineEdit* PasswordField() const { return password_; }
    QCheckBox* SavePasswordBox() const { return savePassword_; }
    QPushButton* LoadDefaultButton() const { return loadDefault_; }

private:
    void ShowModel();

    AccountFields model_;
    QComboBox* userName_;
    QLineEdit* password_;
    QCheckBox* savePassword_;
    QPushButton* loadDefault_;
};
