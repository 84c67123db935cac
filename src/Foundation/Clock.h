#pragma once

#include <QtGlobal>

#include <functional>

// The wall clock that stored times and token decisions read (the store, the chat engine, the token
// adapter). Tests replace its source to set the time. Any thread.
namespace Clock {
// Milliseconds since 1970 (UTC).
using Source = std::function<qint64()>;

qint64 currentMSecsSinceEpoch();
// Seconds since 1970 (UTC), with fraction: the stored time format.
double now();
// Now, or a millisecond after `earlier` when that is not yet past: a record made in the same instant as
// the one before it still sorts after it by time.
double nowAfter(double earlier);
// Replaces the source; an empty one gives the system clock back.
void setSource(Source source);
} // namespace Clock
