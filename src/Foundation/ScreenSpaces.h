#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSet>

#include <optional>

// The desktop's screens as far as the full-screen detection needs them: each screen's number and frame,
// which screens a full-screen program fills, which screen a window is on, and the pointer. The platform
// layer implements it. Frames and points are Qt's global coordinates (origin top-left, y down). Main thread.
class ScreenSpaces : public QObject
{
    Q_OBJECT
public:
    struct Screen
    {
        std::optional<quint32> number; // none: the screen cannot be told apart from others
        QRect frame;
    };

    using QObject::QObject;

    // In the desktop's order, the primary screen first.
    virtual QList<Screen> screens() const = 0;
    // The numbers of the screens whose frontmost window, the program's own left aside, is full-screen.
    virtual QSet<quint32> fullScreenNumbers() const = 0;
    // The number of the screen a window (a QWindow or a top-level widget) is on; none without one.
    virtual std::optional<quint32> screenOf(const QObject *window) const = 0;
    virtual QPoint cursorPosition() const = 0;

    // The first screen whose frame holds the point.
    std::optional<Screen> screenContaining(QPoint point) const;
    // The screen under the pointer, else the primary screen; none without screens.
    std::optional<Screen> screenUnderMouse() const;

Q_SIGNALS:
    // A screen came or went.
    void screensChanged();
    // The active window or the stacking order of the windows changed.
    void windowsChanged();
    // Another virtual desktop became the current one.
    void desktopChanged();
};
