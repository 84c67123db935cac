/*
 * Passes each usage event through the scrubber, logs it, and hands the same scrubbed parameters to
 * the registered observers in the order they were added. The registry is file-wide and guarded by
 * one mutex.
 */
#include "Foundation/Log/AnalyticsSink.h"

#include "Foundation/Log/AnalyticsPrivacy.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QMap>
#include <QMutex>

Q_LOGGING_CATEGORY(lcAnalytics, "orbel.analytics")

namespace {
QMutex g_mutex;
QMap<int, AnalyticsSink::Observer> g_observers;
int g_nextId = 1;
} // namespace

AnalyticsSink &AnalyticsSink::instance()
{
    static AnalyticsSink sink;
    return sink;
}

void AnalyticsSink::deliver(const QString &name, const std::optional<QVariantMap> &rawParameters)
{
    // Stays empty when the event came without parameters, which observers can tell apart from an
    // empty map.
    std::optional<QVariantMap> parameters;
    if (rawParameters)
        parameters = AnalyticsPrivacy::scrub(*rawParameters);
    if (parameters)
        qCDebug(lcAnalytics).noquote() << "GAEvent property" << name << "param:" << *parameters;
    else
        qCDebug(lcAnalytics).noquote() << "GAEvent property" << name << "param: none";
    // Observers run from a copy, after the lock is released: the mutex is not recursive, so one
    // that adds or removes an observer would otherwise deadlock.
    QList<Observer> observers;
    {
        QMutexLocker lock(&g_mutex);
        observers = g_observers.values();
    }
    for (const Observer &observer : std::as_const(observers))
        observer(name, parameters);
}

int AnalyticsSink::addObserver(Observer observer)
{
    QMutexLocker lock(&g_mutex);
    const int id = g_nextId++;
    g_observers.insert(id, std::move(observer));
    return id;
}

void AnalyticsSink::removeObserver(int id)
{
    QMutexLocker lock(&g_mutex);
    g_observers.remove(id);
}
