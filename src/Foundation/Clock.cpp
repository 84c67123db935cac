/*
 * Reads the time from the system clock or a replaced source, under one lock.
 */
#include "Foundation/Clock.h"

#include <QDateTime>
#include <QReadWriteLock>

#include <algorithm>

namespace {
QReadWriteLock sourceLock;
Clock::Source replacedSource;
} // namespace

namespace Clock {
qint64 currentMSecsSinceEpoch()
{
    // Held while the replaced source runs, so a source must not call setSource itself.
    QReadLocker lock(&sourceLock);
    return replacedSource ? replacedSource() : QDateTime::currentMSecsSinceEpoch();
}

double now()
{
    return double(currentMSecsSinceEpoch()) / 1000.0;
}

double nowAfter(double earlier)
{
    return std::max(now(), earlier + 0.001);
}

void setSource(Source source)
{
    QWriteLocker lock(&sourceLock);
    replacedSource = std::move(source);
}
} // namespace Clock
