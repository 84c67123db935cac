/*
 * Runs one capture at a time in three steps: start() hides the windows, capture() opens the
 * selection after the delay, and captured() brings the windows back. The list of hidden windows
 * travels through the callbacks, and m_waiting stays set from the hiding until captured() runs.
 */
#include "Models/Capture/ScreenAreaCapture.h"

#include "Foundation/DelayScheduler.h"
#include "Store/Entities/AIDataContact.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCapture, "orbel.capture")

ScreenAreaCapture::ScreenAreaCapture(Surroundings surroundings, DelayScheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_surroundings(std::move(surroundings))
    , m_scheduler(scheduler)
{}

void ScreenAreaCapture::start(AIDataContact *contact, bool sideBar)
{
    if (m_waiting)
        return;
    // Checked before anything is hidden, so a refused start leaves the windows as they are.
    if (!m_surroundings.preflight()) {
        if (m_surroundings.askedBefore())
            m_surroundings.showPermissionWindow();
        m_surroundings.clearProhibition();
        return;
    }
    QList<QPointer<QObject>> hidden;
    for (QObject *window : m_surroundings.ownWindows()) {
        // Held weakly, because a window may be destroyed before it is due to show again.
        hidden.append(window);
        m_surroundings.setShown(window, false);
    }
    m_waiting = true;
    const ContentInViewType viewType = sideBar ? ContentInViewType::orbel : ContentInViewType::main;
    // The contact is also held weakly and reaches openSelection as null if it is deleted during
    // the delay.
    m_scheduler.schedule(captureDelayMs, this,
                         [this, target = QPointer<AIDataContact>(contact), viewType, hidden] {
                             capture(target, viewType, hidden);
                         });
}

void ScreenAreaCapture::capture(const QPointer<AIDataContact> &contact, ContentInViewType viewType,
                                const QList<QPointer<QObject>> &hidden)
{
    // The answer may come after this object is gone, so the callback checks a weak pointer first.
    QPointer<ScreenAreaCapture> self(this);
    m_surroundings.openSelection(contact, viewType, [self, hidden](bool opened) {
        if (self)
            self->captured(opened, hidden);
    });
}

void ScreenAreaCapture::captured(bool opened, const QList<QPointer<QObject>> &hidden)
{
    m_waiting = false;
    // Shown again over the captures: the overlays cover the screens now.
    for (const QPointer<QObject> &window : hidden) {
        if (window)
            m_surroundings.setShown(window, true);
    }
    if (!opened) {
        qCWarning(lcCapture) << "no screen could be captured";
        m_surroundings.clearProhibition();
    }
}
