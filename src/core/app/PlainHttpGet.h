#pragma once
#include <QByteArray>
#include <QString>

// The maker-site GET of the update checks: only "http://" addresses,
// redirections followed, the application's user agent and content type; on
// a failed GET whose response names a Location, that location is tried once
// more the same way. Blocks the calling thread. True with the body on
// success; false (body empty) otherwise.
bool PlainHttpGet(const QString& address, QByteArray& body);
