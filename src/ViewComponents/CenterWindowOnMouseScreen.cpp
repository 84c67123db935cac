/*
 * Picks a screen by the pointer's position and moves the window there, doing nothing without a
 * window or any screen.
 */
#include "ViewComponents/CenterWindowOnMouseScreen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centerWindowOnMouseScreen(QWidget *window)
{
    if (!window)
        return;
    QRect area;
    if (const QScreen *screen = QGuiApplication::screenAt(QCursor::pos()))
        area = screen->geometry();
    else if (const QScreen *primary = QGuiApplication::primaryScreen())
        area = primary->availableGeometry();
    else
        return;
    // The frame includes the title bar and borders, and move() places that same outer corner.
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}
