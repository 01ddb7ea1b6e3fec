#pragma once
#include <QString>

// Values that every installation shares unless it chooses its own: each is a
// setting (section "Security" of the INI file) whose default is built in, so
// an installation can replace it without rebuilding. None of them is ever
// written to a log line.

// The 36-character constant that follows the user name in the key text of
// a stored password. Passwords saved under one constant cannot be read back
// under another.
QString PasswordKeyConstant();

// The session token an upload parameter record starts with.
QString DefaultSessionToken();

// The session token sent with the birth-date confirmation.
QString BirthDateSessionToken();
