#pragma once

#include "Models/Chat/ContentInViewType.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class AIDataContact;
class DelayScheduler;

// The start of a screen-area capture from a chat input's screenshot button. With the screen readable, the
// program's own windows that show (the main window, the side-bar panel, marked hover tips) are hidden so
// they stay out of the capture, every screen is captured 0.1 s later and the selection opens over the
// frozen screens; the hidden windows show again once the capture is taken. Without it, the first attempt only remembers that it
// was made and later ones show the permission window. Either way the side bar may close again once the
// capture is over (the selection clears it when it ends; a start that opens nothing clears it itself).
class ScreenAreaCapture : public QObject
{
    Q_OBJECT
public:
    struct Surroundings
    {
        // Whether the screen can be read (a test capture).
        std::function<bool()> preflight;
        // Whether an attempt without permission was made before; the first call remembers one was.
        std::function<bool()> askedBefore;
        std::function<void()> showPermissionWindow;
        // The program's own windows that show now and must stay out of the capture.
        std::function<QList<QObject *>()> ownWindows;
        std::function<void(QObject *window, bool shown)> setShown;
        // Captures every screen and opens the overlays and the selection window, then calls `opened`,
        // at once or later (a desktop's portal answers later): false when no screen could be captured
        // (nothing is opened then).
        std::function<void(AIDataContact *contact, ContentInViewType viewType, std::function<void(bool)> opened)>
            openSelection;
        std::function<void()> clearProhibition;
    };

    static constexpr int captureDelayMs = 100;

    ScreenAreaCapture(Surroundings surroundings, DelayScheduler &scheduler, QObject *parent = nullptr);

    // A capture for the input of `contact` in the side bar or the main window. A second call while one is
    // waiting for its capture (or for the desktop to take it) is ignored.
    void start(AIDataContact *contact, bool sideBar);
    bool isWaiting() const { return m_waiting; }

private:
    void capture(const QPointer<AIDataContact> &contact, ContentInViewType viewType,
                 const QList<QPointer<QObject>> &hidden);
    void captured(bool opened, const QList<QPointer<QObject>> &hidden);

    Surroundings m_surroundings;
    DelayScheduler &m_scheduler;
    bool m_waiting = false;
};
