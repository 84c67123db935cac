/*
 * Answers point and pointer lookups from the screens() and cursorPosition() that a subclass
 * supplies.
 */
#include "Foundation/ScreenSpaces.h"

std::optional<ScreenSpaces::Screen> ScreenSpaces::screenContaining(QPoint point) const
{
    for (const Screen &screen : screens()) {
        if (screen.frame.contains(point))
            return screen;
    }
    return std::nullopt;
}

std::optional<ScreenSpaces::Screen> ScreenSpaces::screenUnderMouse() const
{
    // The pointer can lie in no frame, such as a gap between screens of unequal size.
    if (std::optional<Screen> screen = screenContaining(cursorPosition()))
        return screen;
    const QList<Screen> all = screens();
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}
