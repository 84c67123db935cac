/*
 * Brings a window back onto an existing screen in three steps: measure or estimate the frame
 * margins, pick a screen by the frame's centre, then fit the client area with those margins around
 * it. The window is touched only when the fitted rectangle differs from the current one. The
 * minimum sizes are lowered before the resize, since they would otherwise hold the window larger
 * than the fit.
 */
#include "Widgets/Windows/FitFrameToScreen.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <limits>

namespace {
// Clamping the centre into each screen gives that screen's closest point: for x = 2500 and a
// screen spanning 0 to 1919, the horizontal part is 581. On a tie the earlier screen stays;
// without screens the primary screen is returned, which may be null.
const QScreen *screenFor(const QRect &frame)
{
    const QPoint centre = frame.center();
    const QScreen *nearest = QGuiApplication::primaryScreen();
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        if (area.contains(centre))
            return screen;
        const QPoint inside(qBound(area.left(), centre.x(), area.right()),
                            qBound(area.top(), centre.y(), area.bottom()));
        const qint64 distance = qint64((inside - centre).manhattanLength());
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}
} // namespace

QRect fitFrame(const QRect &frame, const QMargins &margins, const QRect &available)
{
    const QRect inner = available.marginsRemoved(margins);
    // At least 1 by 1, even where the margins use up the whole area.
    QRect fitted(frame.topLeft(), frame.size().boundedTo(inner.size().expandedTo(QSize(1, 1))));
    QRect outer = fitted.marginsAdded(margins);
    // Right and bottom go first so that left and top, applied last, win. With an area 1920 wide,
    // side margins of 4 and a client 400 wide at x = 1800, the outer right edge moves from 2203 to
    // 1919 and the client ends at x = 1516.
    outer.moveRight(qMin(outer.right(), available.right()));
    outer.moveBottom(qMin(outer.bottom(), available.bottom()));
    outer.moveLeft(qMax(outer.left(), available.left()));
    outer.moveTop(qMax(outer.top(), available.top()));
    return outer.marginsRemoved(margins);
}

void fitFrameToScreen(QWidget *window)
{
    if (!window)
        return;
    QMargins margins(window->geometry().left() - window->frameGeometry().left(),
                     window->geometry().top() - window->frameGeometry().top(),
                     window->frameGeometry().right() - window->geometry().right(),
                     window->frameGeometry().bottom() - window->geometry().bottom());
    // Before its first show a window has no frame yet: its title bar is allowed for.
    if (margins.isNull()) {
        const int border = 4;
        margins = QMargins(border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border,
                           border, border);
    }
    const QRect client = window->geometry();
    const QRect frame = client.marginsAdded(margins);
    const QScreen *screen = screenFor(frame);
    if (!screen)
        return;
    const QRect fitted = fitFrame(client, margins, screen->availableGeometry());
    if (fitted == client)
        return;
    // A screen smaller than the window's least size still gets the whole window on it: the least sizes of
    // the window and of its content (which its layout would give the window at the first show) shrink too.
    QSize least = window->minimumSize();
    if (QLayout *layout = window->layout()) {
        least = least.expandedTo(layout->totalMinimumSize());
        for (int i = 0; i < layout->count(); ++i) {
            if (QWidget *content = layout->itemAt(i)->widget())
                content->setMinimumSize(content->minimumSize().boundedTo(fitted.size()));
        }
    }
    window->setMinimumSize(least.boundedTo(fitted.size()).expandedTo(QSize(1, 1)));
    window->resize(fitted.size());
    // move() places the frame's corner while `fitted` is the client area, so the left and top
    // margins come off.
    window->move(fitted.topLeft() - QPoint(margins.left(), margins.top()));
}
