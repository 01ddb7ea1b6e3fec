/*
 * Writes each setting into the process environment only when its variable is unset; a variable
 * already set, even to an empty value, is kept.
 */
#include "ui/media/MediaPlayback.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
void SetUnlessSet(const char* name, const QByteArray& value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}
} // namespace

void SetUpMediaPlayback()
{
    SetUnlessSet("QT_MEDIA_BACKEND", "gstreamer");
    SetUnlessSet("QT_XCB_GL_INTEGRATION", "none");
}
