#pragma once
#include <QString>
#include <QStringList>

// Saved accounts of the video-sharing site, in the application's INI file:
// section "UserAccounts" holds one key per account (the trimmed user name)
// whose value is the encoded password; section "DefaultAccount" holds the
// "UserName" and encoded "Password" of the account saved last. Every call
// opens the file, does its work and closes it. User interface thread only.
//
// An encoded password is upper-case hexadecimal text of: the password's
// UTF-8 length as 4 bytes little-endian, then its bytes padded with zero
// bytes to whole 16-byte blocks and enciphered with AES-128 ECB under a key
// made of the user name (trimmed, upper case) and PasswordKeyConstant().
// Passwords are never logged or shown in clear text by this code.

QString EncodePassword(const QString& password, const QString& userName);
// The password, or an empty text when the encoded text is malformed (odd
// digit count, a non-hexadecimal digit, no length, a remainder that is not
// whole blocks, a stored length beyond the data). Decoding under another
// user name gives garbage, not an error.
QString DecodePassword(const QString& encoded, const QString& userName);

// Why the trimmed name cannot be a key of the INI file (it would start a
// section or a comment, or be split at "=" or a line break); empty when it
// can. Stored files keep their names as they are, so such names are refused
// rather than encoded.
QString AccountNameProblem(const QString& userName);

// Stores the account under its trimmed name and makes it the default
// account; does nothing when settings cannot be written or the trimmed name
// is empty or has a problem above.
void SaveAccount(const QString& userName, const QString& encodedPassword);
// Does nothing when settings cannot be written.
void WriteDefaultAccount(const QString& userName, const QString& encodedPassword);
// Removes the account of the trimmed name (even when settings cannot be
// written otherwise) and always forgets the default account.
void DeleteAccount(const QString& userName);

// Every saved account in file order: names and, at the same positions, the
// encoded passwords. Both lists are replaced.
void ReadAccounts(QStringList& names, QStringList& encodedPasswords);
// The encoded password of the first name that, trimmed and in upper case,
// equals userName in upper case (userName itself is not trimmed); empty
// when there is none.
QString FindAccountPassword(const QStringList& names, const QStringList& encodedPasswords,
                            const QString& userName);

struct AccountCredentials {
    QString UserName;
    QString Password; // decoded when both stored values are present, else as stored
};
AccountCredentials ReadDefaultAccount();
