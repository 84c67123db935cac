#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Keeps a top-level window's frame, title bar included, inside the available area of a screen that exists
// now: the screen holding the frame's centre (else the one nearest to it), the frame shrunk to that area and
// moved into it. For a frame saved on a screen that is gone, a larger scale, or a window larger than the
// screen. Call before showing the window and after placing it.
void fitFrameToScreen(QWidget *window);

// The rule behind it: `frame` (client area plus `margins`, the window manager's frame) fitted to
// `available`. The size shrinks first, then the frame moves inside; the top-left wins where both cannot.
QRect fitFrame(const QRect &frame, const QMargins &margins, const QRect &available);
