/*
 * Keeps the account dialog state over AccountStore; names and encoded passwords are read as
 * parallel lists, and each save or delete rereads them so lookups by name match the file.
 */
#include "core/upload/AccountFields.h"

#include "core/upload/AccountStore.h"

AccountFields::AccountFields()
{
    RefillNames();
}

void AccountFields::RefillNames()
{
    ReadAccounts(names_, encodedPasswords_);
}

void AccountFields::SetUserName(const QString& text)
{
    userName_ = text;
    const QString encoded = FindAccountPassword(names_, encodedPasswords_, text);
    // The key trims and upper-cases the name, so typed spacing or case differences still decode.
    password_ = encoded.isEmpty() ? QString() : DecodePassword(encoded, text);
}

void AccountFields::LoadDefaultAccount()
{
    const AccountCredentials account = ReadDefaultAccount();
    userName_ = account.UserName;
    password_ = account.Password;
}

QString AccountFields::SaveOnConfirm()
{
    if (userName_.isEmpty() || !saveMyPassword_)
        return {};
    if (QString problem = AccountNameProblem(userName_); !problem.isEmpty())
        return problem;
    SaveAccount(userName_, EncodePassword(password_, userName_.trimmed()));
    RefillNames();
    return {};
}

void AccountFields::ClearUserInfo()
{
    DeleteAccount(userName_);
    RefillNames();
    userName_.clear();
    password_.clear();
}
