#include "ViewComponents/CenterWindowOnMouseScreen.h"

#include "Platform/ScreenSpace.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
    if (const std::optional<QPointF> origin =
            centerWindowOnMouseScreen(frames, space.toYUp(QPointF(QCursor::pos())), QSizeF(frame.size()))) {
        // The origin is the frame's bottom-left corner in y-up space.
        const QRectF placed = space.toQt(QRectF(*origin, QSizeF(frame.size())));
        window->move(placed.topLeft().toPoint());
        return;
    }
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        QRect centred = frame;
        centred.moveCenter(primary->availableGeometry().center());
        window->move(centred.topLeft());
    }
}
