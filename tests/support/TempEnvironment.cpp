/*
 * Saves each listed variable before pointing it into the temporary folder, and the destructor puts
 * back what was there. The folders are made before any variable names them, so code under test
 * finds them already existing.
 */
#include "support/TempEnvironment.h"

#include <QDir>

namespace {
const char* const kVariables[] = {
    "CLIPFOLIO_HOME", "CLIPFOLIO_REGISTRY", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
    "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "XDG_VIDEOS_DIR", "XDG_STATE_HOME"};
}

TempEnvironment::TempEnvironment()
{
    // The destructor unsets a variable whose saved value is null and sets each other one back to
    // its saved bytes.
    for (const char* name : kVariables)
        saved_.append({name, qgetenv(name)});
    const QString root = Root();
    // Root() ends in "/", so root + sub names a child folder, e.g. <root>/home.
    for (const char* sub : {"home", "program", "config", "data", "cache", "runtime", "state"})
        QDir().mkpath(root + sub);
    qputenv("CLIPFOLIO_HOME", (root + "program").toUtf8());
    qputenv("CLIPFOLIO_REGISTRY", (root + "registry.ini").toUtf8());
    qputenv("HOME", (root + "home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "data").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "runtime").toUtf8());
    qputenv("XDG_STATE_HOME", (root + "state").toUtf8());
    // Removed rather than redirected, so no videos folder from the outer environment reaches the
    // test.
    qunsetenv("XDG_VIDEOS_DIR");
}

TempEnvironment::~TempEnvironment()
{
    // A null saved value means the variable was unset before, so it is removed again rather than
    // left set to empty.
    for (const auto& [name, value] : saved_) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}
