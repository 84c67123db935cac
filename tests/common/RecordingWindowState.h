#pragma once

#include "Platform/WindowState.h"

#include <QList>
#include <QPointer>
#include <QWindow>

// Records the window states asked of the window manager; the compositor is there unless told otherwise.
class RecordingWindowState : public WindowState
{
public:
    struct Call
    {
        QPointer<QWindow> window;
        Flags flags;
    };

    void apply(QWindow *window, Flags flags) override { calls.append({window, flags}); }
    bool compositorRunning() const override { return compositor; }

    Flags lastFlags() const { return calls.isEmpty() ? Flags() : calls.last().flags; }

    QList<Call> calls;
    bool compositor = true;
};
