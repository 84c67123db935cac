#pragma once

#include <QGuiApplication>
#include <QPointF>
#include <QRectF>
#include <QScreen>

// Converts between Qt's screen coordinates (origin at the top-left, y growing downwards) and the y-up
// screen space in which placement arithmetic is written (origin at the bottom-left of the primary
// screen, y growing upwards). The same flip serves both directions.
class ScreenSpace
{
public:
    // `primaryBottom` is the Qt y of the primary screen's bottom edge (its top plus its height).
    explicit ScreenSpace(qreal primaryBottom)
        : m_bottom(primaryBottom)
    {}

    // The space of the running application's primary screen (an empty one without screens).
    static ScreenSpace primary()
    {
        const QScreen *screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
        if (!screen)
            return ScreenSpace(0);
        const QRect g = screen->geometry();
        return ScreenSpace(g.y() + g.height());
    }

    QPointF toYUp(const QPointF &qt) const { return {qt.x(), m_bottom - qt.y()}; }
    QPointF toQt(const QPointF &yUp) const { return {yUp.x(), m_bottom - yUp.y()}; }
    QRectF toYUp(const QRectF &qt) const { return flip(qt); }
    QRectF toQt(const QRectF &yUp) const { return flip(yUp); }

private:
    QRectF flip(const QRectF &r) const
    {
        return {r.x(), m_bottom - r.y() - r.height(), r.width(), r.height()};
    }

    qreal m_bottom;
};
