#pragma once
#include <QString>
#include <QStringList>

// The account fields that the add task dialog, the upload dialog and the
// account manager share: the user name with its list of saved names, the
// password, "Save my password", "Load Default Account" and clearing the
// saved account. A window keeps one of these, forwards the user's actions to
// it and shows UserName(), Password() and Names() afterwards. The password
// is held here only in clear text for the field; it is never logged.
// User interface thread only.
class AccountFields {
public:
    // Fills the name list from the saved accounts.
    AccountFields();

    const QStringList& Names() const { return names_; }
    const QString& UserName() const { return userName_; }
    const QString& Password() const { return password_; }
    bool SaveMyPassword() const { return saveMyPassword_; }

    // Re-reads the saved names; the typed user name stays.
    void RefillNames();
    // Every change of the user name text, typed or chosen: the saved password
    // of that name goes into the password field, or the field is emptied when
    // there is none or it cannot be decoded.
    void SetUserName(const QString& text);
    void SetPassword(const QString& text) { password_ = text; }
    void SetSaveMyPassword(bool save) { saveMyPassword_ = save; }

    // "Load Default Account": the default account's name and password, both
    // possibly empty.
    void LoadDefaultAccount();
    // On confirming the dialog: saves the account when the user name is not
    // empty and "Save my password" is ticked, then refills the names. Returns
    // a message for the user when the name cannot be saved, else empty.
    QString SaveOnConfirm();
    // Clear user information: deletes the typed account, refills the names
    // and empties both fields.
    void ClearUserInfo();

private:
    QStringList names_;
    QStringList encodedPasswords_;
    QString userName_;
    QString password_;
    bool saveMyPassword_ = true;
};
