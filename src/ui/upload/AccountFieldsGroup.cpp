/*
 * Builds the account fields widget and keeps it in step with an AccountFields model held by value.
 * Each edit of a control is passed to the model. Each action that changes the model (refill,
 * default account, save, clear) ends with ShowModel, which rewrites the controls from the model
 * with the name and password signals blocked, so the rewrite is not fed back as edits. After a
 * typed user name reaches the model, the password field is set to whatever password the model then
 * reports.
 */
#include "ui/upload/AccountFieldsGroup.h"

#include "ui/app/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

AccountFieldsGroup::AccountFieldsGroup(QWidget* parent) : QWidget(parent)
{
    userName_ = new QComboBox(this);
    userName_->setObjectName("ComboBox_UserName");
    userName_->setAccessibleName("User name");
    userName_->setEditable(true);
    // Typed names are not added to the list; the list holds only model_.Names(), which ShowModel
    // refills.
    userName_->setInsertPolicy(QComboBox::NoInsert);
    password_ = new QLineEdit(this);
    password_->setObjectName("MaskEdit_Password");
    password_->setAccessibleName("Password");
    password_->setEchoMode(QLineEdit::Password);
    savePassword_ = new QCheckBox("Save my password", this);
    savePassword_->setObjectName("CheckBox_AutoSaveUserAccount");
    loadDefault_ = new QPushButton("Load Default Account", this);
    loadDefault_->setObjectName("Button_LoadDefaultAccount");
    // Hidden but still connected below, so clicking it from code still loads the default account.
    loadDefault_->hide();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* userNameLabel = new QLabel("User Name:", this);
    userNameLabel->setBuddy(userName_);
    grid->addWidget(userNameLabel, 0, 0);
    grid->addWidget(userName_, 0, 1);
    auto* passwordLabel = new QLabel("Password:", this);
    passwordLabel->setBuddy(password_);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(password_, 1, 1);
    grid->addWidget(savePassword_, 2, 1);
    grid->setColumnStretch(1, 1);

    connect(userName_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        model_.SetUserName(text);
        // Blocking the field keeps this setText from reaching SetPassword through textChanged,
        // which would write the shown password straight back into the model.
        const QSignalBlocker blocker(password_);
        password_->setText(model_.Password());
    });
    connect(password_, &QLineEdit::textChanged, this, [this](const QString& text) { model_.SetPassword(text); });
    connect(savePassword_, &QCheckBox::toggled, this, [this](bool on) { model_.SetSaveMyPassword(on); });
    connect(loadDefault_, &QPushButton::clicked, this, &AccountFieldsGroup::LoadDefaultAccount);
    // Shows the model's starting state; the blockers inside ShowModel keep construction from
    // pushing these values back into the model.
    ShowModel();
}

void AccountFieldsGroup::ShowModel()
{
    // Without these, clear, addItems, setEditText and setText would emit editTextChanged and
    // textChanged and re-enter the model halfway through the refresh. The check box is not
    // blocked: setChecked emits toggled only on a change, and then hands the model its own value.
    const QSignalBlocker nameBlocker(userName_);
    const QSignalBlocker passwordBlocker(password_);
    // clear also empties the edit text, which setEditText then restores from the model.
    userName_->clear();
    userName_->addItems(model_.Names());
    userName_->setEditText(model_.UserName());
    password_->setText(model_.Password());
    savePassword_->setChecked(model_.SaveMyPassword());
}

void AccountFieldsGroup::RefillNames()
{
    model_.RefillNames();
    ShowModel();
}

void AccountFieldsGroup::SetAccount(const QString& userName, const QString& password)
{
    // Signals are not blocked here: the name reaches the model through editTextChanged, and that
    // handler fills in the model's password. The setText below then replaces it and reaches
    // SetPassword.
    userName_->setEditText(userName);
    password_->setText(password);
}

void AccountFieldsGroup::LoadDefaultAccount()
{
    model_.LoadDefaultAccount();
    ShowModel();
}

void AccountFieldsGroup::SaveOnConfirm()
{
    // The refresh runs before the warning, so the fields already show what the model kept while
    // the message box is up.
    const QString problem = model_.SaveOnConfirm();
    ShowModel();
    if (!problem.isEmpty())
        ShowMessageBox(problem, mtWarning, mbOK);
}

void AccountFieldsGroup::ClearUserInfo()
{
    model_.ClearUserInfo();
    ShowModel();
}

QString AccountFieldsGroup::UserName() const
{
    return userName_->currentText();
}

QString AccountFieldsGroup::Password() const
{
    return password_->text();
}
