#include "Platform/SOScreenData.h"

#include <QGuiApplication>
#include <QScreen>

QList<SOScreenData> SOScreenData::captureScreens()
{
    QList<SOScreenData> snapshots;
    for (QScreen *screen : QGuiApplication::screens()) {
        QPixmap capture = screen->grabWindow(0);
        if (capture.isNull())
            continue;
        // Sized in device pixels: the area selection maps the screen's points onto it itself.
        capture.setDevicePixelRatio(1);
        snapshots.append({screen->geometry(), capture, capture.toImage(), {}});
    }
    return snapshots;
}

bool SOScreenData::canCapture()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen && !screen->grabWindow(0, 0, 0, 1, 1).isNull();
}
