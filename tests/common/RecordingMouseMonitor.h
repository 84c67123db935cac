#pragma once

#include "Platform/MouseMonitor.h"

#include <QList>

// A mouse monitor driven by the test: send() delivers an event to the subscribers, and every change of
// what they want together is recorded. Install it with MouseMonitor::setGlobal() in place of the X11 one.
class RecordingMouseMonitor : public MouseMonitor
{
public:
    void send(EventType type, const QPointF &screenPos) { dispatch(type, screenPos); }

    QList<EventMask> wantedChanges;

protected:
    void wantedChanged(EventMask mask) override { wantedChanges.append(mask); }
};

// Installs a recording monitor as the global one for the lifetime of the object.
class ScopedGlobalMouseMonitor
{
public:
    ScopedGlobalMouseMonitor() { MouseMonitor::setGlobal(&monitor); }
    ~ScopedGlobalMouseMonitor() { MouseMonitor::setGlobal(nullptr); }
    RecordingMouseMonitor monitor;
};
