#include "core/app/UiInvoker.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

void QtUiInvoker::Invoke(const std::function<void()>& fn)
{
    if (QThread::currentThread() == context_->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(context_, fn, Qt::BlockingQueuedConnection);
}
