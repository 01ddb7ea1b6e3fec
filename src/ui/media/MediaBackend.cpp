/*
 * Puts QT_MEDIA_BACKEND=gstreamer into the process environment when the variable is unset or has
 * an empty value.
 */
#include "ui/media/MediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

void SelectMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("gstreamer"));
}
