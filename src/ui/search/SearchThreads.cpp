/*
 * Builds one invoker bound to the application object on the first call and returns that same one
 * on every later call.
 */
#include "ui/search/SearchThreads.h"

#include <QCoreApplication>

UiInvoker& SearchWindowInvoker()
{
    static QtUiInvoker invoker(QCoreApplication::instance());
    return invoker;
}
