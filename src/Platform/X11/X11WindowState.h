#pragma once

#include "Platform/WindowState.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>

// The window states on X11 (EWMH): "_NET_WM_STATE_STICKY" with "_NET_WM_DESKTOP" 0xFFFFFFFF for every
// desktop, "_NET_WM_STATE_ABOVE", and the owner of "_NET_WM_CM_S<screen>" for the compositor. A window that
// is not mapped gets the properties written before it maps; a mapped one is changed through the window
// manager's client messages.
class X11WindowState : public QObject, public WindowState
{
    Q_OBJECT
public:
    // Valid only while the application runs on the xcb platform.
    X11WindowState();

    void apply(QWindow *window, Flags flags) override;
    bool compositorRunning() const override;
    // With a time: "_NET_WM_USER_TIME" on the window and "_NET_ACTIVE_WINDOW" carrying that time (the
    // time Qt would send is that of the last event it saw, older than a hot key it never saw).
    void activate(QWindow *window, quint32 userTime) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void writeProperties(QWindow *window, Flags flags);
    void sendMessages(QWindow *window, Flags flags);
    void sendMessage(QWindow *window, const QByteArray &type, const uint32_t (&data)[5]);
    uint32_t currentDesktop() const;
};
