#pragma once

#include "Models/Chat/ContentInViewType.h"
#include "Platform/SOScreenData.h"

#include <QObject>

#include <memory>

class AIDataContact;
class AppContext;
class PortalScreenshot;
class ScreenAreaCapture;

// The screen-area capture on the desktop: the start's checks and the hiding of the program's own windows,
// the captures of the platform layer (the desktop's Screenshot portal on a Wayland session, with a message
// when it gives no picture), the overlays and the selection window of the views, and the picture into the
// chat engine's attachments.
class ShellScreenCapture : public QObject
{
    Q_OBJECT
public:
    explicit ShellScreenCapture(AppContext &context, QObject *parent = nullptr);
    ~ShellScreenCapture() override;

    void start(AIDataContact *contact, bool sideBar);
    // A start waits for its capture (or for the desktop's portal to take it).
    bool isWaiting() const;

private:
    bool openSelection(const QList<SOScreenData> &screens, AIDataContact *contact, ContentInViewType viewType);

    AppContext &m_context;
    std::unique_ptr<PortalScreenshot> m_portal;
    QMetaObject::Connection m_portalAnswer;
    std::unique_ptr<ScreenAreaCapture> m_start;
};
