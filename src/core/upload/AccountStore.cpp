/*
 * Stores, reads and removes saved site accounts in the application's INI file, and converts
 * passwords to and from their stored hexadecimal form. EncodePassword and DecodePassword share
 * PasswordKey, so a password decodes only under a user name that trims and upper-cases to the same
 * text, and under the same PasswordKeyConstant. SaveAccount writes both the account entry and the
 * default account, while DeleteAccount removes the entry and clears the default account.
 * ReadAccounts yields the parallel name and password lists that FindAccountPassword searches.
 */
#include "core/upload/AccountStore.h"

#include "core/app/IniFile.h"
#include "core/app/Settings.h"
#include "core/upload/AccountSecrets.h"
#include "core/upload/AesEcb.h"

#include <QtEndian>

#include <cctype>
#include <optional>

namespace {
const char* const kAccountsSection = "UserAccounts";
const char* const kDefaultSection = "DefaultAccount";
constexpr qsizetype kLengthBytes = 4;

// The first 16 bytes of trimmed upper-case name + constant, zero-padded.
QByteArray PasswordKey(const QString& userName)
{
    // When the name's UTF-8 bytes already reach 16, the constant adds nothing to the key; the zero
    // padding below applies only when name plus constant is shorter than 16 bytes.
    QByteArray key = (userName.trimmed().toUpper() + PasswordKeyConstant()).toUtf8().left(kAesBlockBytes);
    key.append(kAesBlockBytes - key.size(), '\0');
    return key;
}

// Hexadecimal digits in pairs, either letter case, and nothing else.
std::optional<QByteArray> StrictFromHex(const QString& text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    for (const QChar c : text)
        if (c.unicode() > 0x7f || !std::isxdigit(c.unicode()))
            return std::nullopt;
    // QByteArray::fromHex skips invalid characters, so the checks above are what reject malformed
    // text instead of decoding part of it.
    return QByteArray::fromHex(text.toLatin1());
}
} // namespace

QString EncodePassword(const QString& password, const QString& userName)
{
    QByteArray plain = password.toUtf8();
    QByteArray length(kLengthBytes, '\0');
    qToLittleEndian<quint32>(quint32(plain.size()), length.data());
    // Pads to whole blocks: a 5-byte password gets 11 zero bytes, making one block, and encodes to
    // 4 + 16 bytes, which is 40 hex digits; an empty password encodes to just the eight-digit
    // length.
    const qsizetype padding = (kAesBlockBytes - plain.size() % kAesBlockBytes) % kAesBlockBytes;
    plain.append(padding, '\0');
    const std::optional<QByteArray> cipher = Aes128EcbEncrypt(PasswordKey(userName), plain);
    // Overwrites the clear bytes before the buffer goes out of scope.
    plain.fill('\0');
    if (!cipher)
        return {};
    return QString::fromLatin1((length + *cipher).toHex().toUpper());
}

QString DecodePassword(const QString& encoded, const QString& userName)
{
    const std::optional<QByteArray> bytes = StrictFromHex(encoded);
    if (!bytes || bytes->size() < kLengthBytes)
        return {};
    const quint32 length = qFromLittleEndian<quint32>(bytes->constData());
    const QByteArray cipher = bytes->mid(kLengthBytes);
    if (length > quint32(cipher.size()))
        return {};
    std::optional<QByteArray> plain = Aes128EcbDecrypt(PasswordKey(userName), cipher);
    if (!plain)
        return {};
    plain->truncate(qsizetype(length));
    // The stored length cuts off the padding; a zero byte inside the password also ends it, so a
    // password holding NUL comes back shortened.
    const qsizetype zero = plain->indexOf('\0');
    const QString password = QString::fromUtf8(zero < 0 ? *plain : plain->left(zero));
    plain->fill('\0');
    return password;
}

QString AccountNameProblem(const QString& userName)
{
    const QString name = userName.trimmed();
    if (name.startsWith('[') || name.startsWith(';') || name.contains('=') || name.contains('\n')
        || name.contains('\r'))
        return "The user name \"" + name.simplified()
            + "\" cannot be saved: it must not begin with \"[\" or \";\" or hold \"=\" or a line break.";
    return {};
}

void SaveAccount(const QString& userName, const QString& encodedPassword)
{
    const QString name = userName.trimmed();
    if (name.isEmpty() || !AccountNameProblem(name).isEmpty() || !CanWriteSettings())
        return;
    AppIniFile().WriteString(kAccountsSection, name, encodedPassword);
    WriteDefaultAccount(name, encodedPassword);
}

void WriteDefaultAccount(const QString& userName, const QString& encodedPassword)
{
    if (!CanWriteSettings())
        return;
    const IniFile ini = AppIniFile();
    ini.WriteString(kDefaultSection, "UserName", userName);
    ini.WriteString(kDefaultSection, "Password", encodedPassword);
}

void DeleteAccount(const QString& userName)
{
    const QString name = userName.trimmed();
    if (!name.isEmpty())
        AppIniFile().DeleteKey(kAccountsSection, name);
    WriteDefaultAccount(QString(), QString());
}

void ReadAccounts(QStringList& names, QStringList& encodedPasswords)
{
    const IniFile ini = AppIniFile();
    names = ini.ReadSection(kAccountsSection);
    encodedPasswords.clear();
    for (const QString& name : std::as_const(names))
        encodedPasswords.append(ini.ReadString(kAccountsSection, name, QString()));
}

QString FindAccountPassword(const QStringList& names, const QStringList& encodedPasswords, const QString& userName)
{
    const QString wanted = userName.toUpper();
    // Both bounds guard against lists of unequal length.
    for (qsizetype i = 0; i < names.size() && i < encodedPasswords.size(); ++i)
        if (names[i].trimmed().toUpper() == wanted)
            return encodedPasswords[i];
    return {};
}

AccountCredentials ReadDefaultAccount()
{
    const IniFile ini = AppIniFile();
    AccountCredentials account;
    account.UserName = ini.ReadString(kDefaultSection, "UserName", QString());
    account.Password = ini.ReadString(kDefaultSection, "Password", QString());
    if (!account.UserName.isEmpty() && !account.Password.isEmpty())
        account.Password = DecodePassword(account.Password, account.UserName);
    return account;
}
