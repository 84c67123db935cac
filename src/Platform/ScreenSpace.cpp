/*
 * Builds the flip from the primary screen's top plus height, since QRect::bottom() would be one
 * less.
 */
#include "Platform/ScreenSpace.h"

#include <QGuiApplication>
#include <QScreen>

ScreenSpace ScreenSpace::primary()
{
    const QScreen *screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return ScreenSpace(0);
    const QRect g = screen->geometry();
    return ScreenSpace(g.y() + g.height());
}
