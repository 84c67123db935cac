#pragma once

#include <QFlags>
#include <QList>
#include <QPointF>

#include <functional>
#include <memory>

// Watches mouse events and hands them to subscribers. Each subscriber names the events it wants; the
// monitor listens only while someone wants something. Positions are Qt screen coordinates. Main thread
// only; a handler may subscribe or unsubscribe (itself or others) while it runs.
class MouseMonitor
{
public:
    // A move with a button held is a drag (local monitors only; the global one reports every move as a
    // move).
    enum EventType {
        LeftMouseDown = 1 << 1,
        LeftMouseUp = 1 << 2,
        RightMouseDown = 1 << 3,
        RightMouseUp = 1 << 4,
        MouseMoved = 1 << 5,
        LeftMouseDragged = 1 << 6,
        RightMouseDragged = 1 << 7,
        // Keys and the wheel (global monitor only). A key-down carries no key: only Ctrl+C and Ctrl+V are
        // told apart, as CopyKeyDown. Key positions are the pointer's.
        KeyDown = 1 << 8,
        CopyKeyDown = 1 << 9,
        ScrollWheel = 1 << 10,
    };
    Q_DECLARE_FLAGS(EventMask, EventType)
    using Handler = std::function<void(EventType type, const QPointF &screenPos)>;

    MouseMonitor() = default;
    MouseMonitor(const MouseMonitor &) = delete;
    MouseMonitor &operator=(const MouseMonitor &) = delete;
    virtual ~MouseMonitor() = default;

    // Returns a token for unsubscribe(); an empty mask subscribes nothing and returns 0.
    int subscribe(EventMask mask, Handler handler);
    void unsubscribe(int token);
    // What the subscribers want together.
    EventMask wanted() const;

    // The monitor of other programs' events that views use: the session's own (PlatformBackends), unless a
    // test installed another.
    static MouseMonitor &global();
    // Replaces the global monitor (nullptr puts the session's own back). The caller keeps ownership.
    static void setGlobal(MouseMonitor *monitor);

protected:
    void dispatch(EventType type, const QPointF &screenPos);
    // Called whenever wanted() changes, so a monitor can start or stop listening.
    virtual void wantedChanged(EventMask wanted) { Q_UNUSED(wanted); }

private:
    struct Subscription
    {
        int token;
        EventMask mask;
        std::shared_ptr<Handler> handler;
    };
    QList<Subscription> m_subscriptions;
    int m_nextToken = 1;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MouseMonitor::EventMask)
