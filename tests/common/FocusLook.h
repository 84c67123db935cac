#pragma once

#include "Widgets/Style/FocusRing.h"

#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

// The program marks only the keyboard's focus (with its ring): a control that has the focus from a click or
// from the program now looks as it does once the focus has gone to `elsewhere`.
inline void drawnAlikeWithoutTheFocus(QWidget *control, QWidget *elsewhere)
{
    QTRY_VERIFY(control->hasFocus());
    const QImage focused = control->grab().toImage();
    elsewhere->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(!control->hasFocus());
    QCOMPARE(focused, control->grab().toImage());
}

// The colour `window` shows on the left stroke of the focus ring around `control`, beside its middle.
inline QColor ringColourLeftOf(QWidget *window, QWidget *control)
{
    const QImage shot = window->grab().toImage();
    const QPoint onRing(control->geometry().left() - FocusRing::outset + 1, control->geometry().center().y());
    return shot.pixelColor(control->parentWidget()->mapTo(window, onRing) * shot.devicePixelRatio());
}
