/*
 * Runs work as queued events on m_context, whose thread's event loop takes them in posting order.
 */
#include "Foundation/SerialQueue.h"

#include <QSemaphore>

SerialQueue::SerialQueue(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_context(new QObject)
{
    m_thread.setObjectName(name);
    m_context->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

SerialQueue::~SerialQueue()
{
    // quit() does not wait for work still queued; call drain() first when that work must run.
    m_thread.quit();
    m_thread.wait();
}

void SerialQueue::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

void SerialQueue::drain()
{
    Q_ASSERT(!isCurrent());
    QSemaphore done;
    // Capturing the local by reference works because drain() stays blocked until this item has
    // run.
    post([&done] { done.release(); });
    done.acquire();
}
