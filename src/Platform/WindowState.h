#pragma once

#include <QFlags>
#include <QtGlobal>

class QWindow;

// What floating panels ask of the window manager beyond Qt's own window flags. Main thread only.
class WindowState
{
public:
    enum Flag {
        OnAllDesktops = 0x1, // shown on every virtual desktop
        KeepAbove = 0x2,     // stacked above normal windows
    };
    Q_DECLARE_FLAGS(Flags, Flag)

    virtual ~WindowState() = default;

    // Gives a top-level window exactly these states, now when it is shown and again each time it is shown
    // later (window managers drop the states of a hidden window).
    virtual void apply(QWindow *window, Flags flags) = 0;
    // Whether a compositing manager runs, so that window opacity takes effect.
    virtual bool compositorRunning() const = 0;
    // Gives a shown window the keyboard for a user's action at server time `userTime` (0: unknown, Qt's
    // own request), so that the window manager's focus-stealing prevention lets it through.
    virtual void activate(QWindow *window, quint32 userTime);

    // The layer of the desktop the program runs on (PlatformBackends): X11, or one that changes nothing
    // elsewhere.
    static WindowState &system();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(WindowState::Flags)
