#include "Widgets/Windows/CenterWindowOnMouseScreen.h"

#include "Platform/ScreenSpace.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtMath>

std::optional<QPointF> centerWindowOnMouseScreen(const QList<QRectF> &screenFrames, const QPointF &mouse,
                                                 const QSizeF &window)
{
    for (const QRectF &frame : screenFrames) {
        const bool inside = mouse.x() >= frame.left() && mouse.x() < frame.left() + frame.width() &&
                            mouse.y() >= frame.top() && mouse.y() < frame.top() + frame.height();
        if (inside)
            return QPointF(frame.center().x() - window.width() / 2, frame.center().y() - window.height() / 2);
    }
    return std::nullopt;
}

void centerWindowOnMouseScreen(QWidget *window)
{
    if (!window)
        return;
    const ScreenSpace space = ScreenSpace::primary();
    QList<QRectF> frames;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        frames.append(space.toYUp(QRectF(screen->geometry())));
    const QRect frame = window->frameGeometry();
    // The pointer stands for the middle of its pixel: the top row of a screen lies inside it in the y-up
    // space too, where the top edge itself is outside.
    const QPointF pointer = QPointF(QCursor::pos()) + QPointF(0.5, 0.5);
    if (const std::optional<QPointF> origin =
            centerWindowOnMouseScreen(frames, space.toYUp(pointer), QSizeF(frame.size()))) {
        // The origin is the frame's bottom-left corner in y-up space.
        const QRectF placed = space.toQt(QRectF(*origin, QSizeF(frame.size())));
        // Half a point rounds up and to the left, as centring a whole-pixel rectangle does.
        window->move(qFloor(placed.left()), qFloor(placed.top()));
        return;
    }
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        QRect centred = frame;
        centred.moveCenter(primary->availableGeometry().center());
        window->move(centred.topLeft());
    }
}
