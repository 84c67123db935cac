#pragma once

#include "Platform/WindowState.h"

#include <QWidget>

// A floating panel: a frameless tool window that shows without taking focus, may take typing once made
// key, and asks the window manager to keep it above other windows and on every desktop as its creator
// chooses. The base of KSKeyPanel and KSAnimationPanel.
class KSPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal alphaValue READ alphaValue WRITE setAlphaValue)
public:
    // The window levels the creators use: 0 normal, above it "floating" and "status"; both stay above
    // normal windows (whether also above full-screen windows is the window manager's choice).
    static constexpr int normalLevel = 0;
    static constexpr int floatingLevel = 3;
    static constexpr int statusLevel = 25;

    // `windowState` null: the desktop's own layer. `extraFlags` are added to the frameless tool window's.
    explicit KSPanel(QWidget *parent = nullptr, WindowState *windowState = nullptr,
                     Qt::WindowFlags extraFlags = {});

    int level() const { return m_level; }
    void setLevel(int level);
    bool isOnAllDesktops() const { return m_allDesktops; }
    void setOnAllDesktops(bool on);

    // Shows the panel in front without taking the focus from the active window.
    void orderFront();
    // Shows the panel in front and gives it the keyboard; `userTime` is the server time of the user's action
    // that asked for it, when known (see WindowState::activate).
    void makeKeyAndOrderFront(quint32 userTime = 0);
    void orderOut();

    // The panel's own opacity. At 0 the panel takes no clicks: with a compositor it lets them through,
    // without one (where opacity has no effect) it is hidden until a later value above 0 shows it again.
    // The value set is kept either way.
    qreal alphaValue() const { return m_alpha; }
    void setAlphaValue(qreal alpha);

    // Whether a compositing manager draws the panel's translucency.
    bool compositorRunning() const { return m_windowState->compositorRunning(); }

protected:
    WindowState &windowState() const { return *m_windowState; }

private:
    void applyWindowState();

    WindowState *m_windowState;
    int m_level = normalLevel;
    bool m_allDesktops = false;
    qreal m_alpha = 1.0;
    bool m_hiddenByAlpha = false;
};
