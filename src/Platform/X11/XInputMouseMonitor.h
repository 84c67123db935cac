#pragma once

#include "Platform/MouseMonitor.h"

#include <QObject>

class QSocketNotifier;
class QTimer;
typedef struct _XDisplay Display;

// The global mouse monitor on X11: XInput2 raw button presses, releases, motion, wheel steps and key
// presses on the root window,
// read on a connection of its own. Raw events carry no position, so each one reported is followed by a
// pointer query; motion is coalesced to one report per frame of the primary screen. Events over this
// program's own windows are left to the local monitor, so each event is seen once. Does nothing outside X11
// or without XInput 2.
class XInputMouseMonitor : public QObject, public MouseMonitor
{
    Q_OBJECT
public:
    static XInputMouseMonitor &shared();
    ~XInputMouseMonitor() override;

    // An X11 session whose server speaks XInput 2 (checked when first wanted).
    bool isAvailable() const { return m_display != nullptr; }

protected:
    void wantedChanged(EventMask wanted) override;

private:
    XInputMouseMonitor();
    bool open();
    void close();
    void select(EventMask wanted);
    void readEvents();
    void flushMotion();
    void deliver(EventType type);
    void deliverKey(EventType type);
    // Ctrl+C or Ctrl+V; nothing else of a key is kept.
    bool isCopyKey(int keycode);
    bool pointerOverOwnWindow();

    Display *m_display = nullptr;
    int m_opcode = 0;
    bool m_triedOpen = false;
    bool m_motionPending = false;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_motionTimer = nullptr;
};
