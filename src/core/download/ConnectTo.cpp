/*
 * Splits the variable's value on commas and trims each entry, dropping blank ones; an unset
 * variable gives an empty list.
 */
#include "core/download/ConnectTo.h"

#include <QString>
#include <QtGlobal>

QStringList ConnectToRoutes()
{
    QStringList routes;
    const QString value = qEnvironmentVariable("CLIPFOLIO_CONNECT_TO");
    for (const QString& entry : value.split(',', Qt::SkipEmptyParts)) {
        const QString route = entry.trimmed();
        if (!route.isEmpty())
            routes.append(route);
    }
    return routes;
}
