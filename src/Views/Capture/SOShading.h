#pragma once

#include "Platform/SOScreenData.h"

#include <QWidget>

// One screen's frozen capture, over the whole screen, while an area is selected. The selection window lies
// in front of the overlay of its own screen.
class SOShading : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "SOShading";

    explicit SOShading(const SOScreenData &screen);

    // One overlay per capture, at the capture's screen; a screen without a capture stays live.
    static void showWindows(const QList<SOScreenData> &screens);
    // Closes every overlay.
    static void closeWindows();
    // The overlays open now.
    static QList<SOShading *> findWindows();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
};
