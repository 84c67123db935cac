#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRect>

// A snapshot of one screen, taken to start a screen-area capture. It stays in memory: it is never written,
// logged or sent.
struct SOScreenData
{
    // One window of the screen; the snapshot is taken without any.
    struct SOWindowData
    {
        QRect frame;
        QPixmap image;
    };

    QRect frame;   // the screen's frame, Qt's global coordinates
    QPixmap image; // the screen's content, one point per captured pixel
    QImage bitmap; // the same capture for reading pixels (shares the pixels with image)
    QList<SOWindowData> windows;

    // Every screen in the desktop's order; a screen that cannot be captured is left out.
    static QList<SOScreenData> captureScreens();
    // Whether the screens can be read now: one pixel of the primary screen is captured. X11 asks no
    // permission; a display server that refuses captures (or none at all) fails here.
    static bool canCapture();
};
