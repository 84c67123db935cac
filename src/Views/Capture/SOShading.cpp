/*
 * Covers screens with still pictures of themselves. No list of overlays is kept: they are found
 * among the application's top-level widgets, and they delete themselves on closing through the
 * attribute set by CaptureWindowFlags::apply.
 */
#include "Views/Capture/SOShading.h"

#include "Views/Capture/CaptureWindowFlags.h"

#include <QApplication>
#include <QPainter>

SOShading::SOShading(const SOScreenData &screen)
    : m_image(screen.image)
{
    setObjectName(QLatin1String(windowIdentifier));
    CaptureWindowFlags::apply(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Added after apply(), which replaces the whole set of window flags.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setGeometry(screen.frame);
}

void SOShading::showWindows(const QList<SOScreenData> &screens)
{
    for (const SOScreenData &screen : screens)
        CaptureWindowFlags::show(new SOShading(screen), screen.frame);
}

void SOShading::closeWindows()
{
    for (SOShading *overlay : findWindows())
        overlay->close();
}

QList<SOShading *> SOShading::findWindows()
{
    QList<SOShading *> overlays;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Skips overlays that are closed but not yet deleted.
        if (auto *overlay = qobject_cast<SOShading *>(window); overlay && overlay->isVisible())
            overlays.append(overlay);
    }
    return overlays;
}

void SOShading::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The capture holds the screen's device pixels: stretched onto the window's points they map 1:1.
    painter.drawPixmap(rect(), m_image);
}
