#include "ViewComponents/CenterWindowOnMouseScreen.h"

#include "App/Base/ScreenSpaces.h"

#include <QScreen>
#include <QWidget>

void centerWindowOnMouseScreen(QWidget *window, const ScreenSpaces &spaces)
{
    const std::optional<ScreenSpaces::Screen> screen = spaces.screenContaining(spaces.cursorPosition());
    QRect area;
    if (screen)
        area = screen->frame;
    else if (const QScreen *own = window->screen())
        area = own->availableGeometry();
    else
        return;
    // A window's position is its frame's (with the window manager's decoration, once it is known).
    const QSize frame = window->frameGeometry().size();
    const QPointF centre = QRectF(area).center();
    window->move(QPoint(qRound(centre.x() - frame.width() / 2.0), qRound(centre.y() - frame.height() / 2.0)));
}
