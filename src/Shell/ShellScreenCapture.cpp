/*
 * Supplies the screen-area capture with what it needs from the desktop: permission checks, the
 * program's own windows to hide, the pictures of the screens and the selection over them. The
 * session type, read once in the constructor, decides the path. On X11 the screens are captured at
 * once; on Wayland the portal is asked and its answer arrives later through a signal. Both paths
 * end in the private openSelection(), which puts up the overlays and the selection window, and
 * both report through the opened callback whether that worked.
 */
#include "Shell/ShellScreenCapture.h"

#include "App/AppContext.h"
#include "App/Links/ShellManagers.h"
#include "App/ScreenAuthority.h"
#include "Core/Chat/ContactAttachments.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Capture/ScreenAreaCapture.h"
#include "Platform/DesktopSession.h"
#include "Platform/SOScreenData.h"
#include "Platform/Wayland/PortalScreenshot.h"
#include "Store/Entities/AIDataContact.h"
#include "Views/Capture/CaptureProblemView.h"
#include "Views/Capture/SOShading.h"
#include "Views/Capture/ScreenPermissionsView.h"
#include "Views/Capture/SelectAreaView.h"
#include "Views/Chat/Image/AttachedImageSource.h"
#include "Views/Home/MainWindowManager.h"
#include "Widgets/Popover/KSPopContentView.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace {
constexpr const char *sideBarIdentifier = "orbelBar";

// The windows that would show in the capture: the main window, the side-bar panel and the hover tips
// marked to stay out of captures. X11 cannot leave a window out of a capture, so they are hidden for it.
QList<QObject *> shownOwnWindows()
{
    // Hidden windows are left out, so a window that was not on screen is not brought up by a later
    // setShown() over this list.
    QList<QObject *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (window == MainWindowManager::findMainWindow() ||
            window->objectName() == QLatin1String(sideBarIdentifier) ||
            KSPopContentView::isExcludedFromCapture(window))
            windows.append(window);
    }
    return windows;
}

// Hides or shows one entry of the list from shownOwnWindows(). The entries travel as plain
// QObjects, so each is cast back and one that is not a widget is ignored.
void setShown(QObject *object, bool shown)
{
    auto *window = qobject_cast<QWidget *>(object);
    if (!window)
        return;
    if (!shown) {
        window->hide();
        return;
    }
    // A tip comes back with the next hover, not over the frozen screen.
    if (KSPopContentView::isExcludedFromCapture(window))
        return;
    window->show();
    // The window manager may stack the window it maps again over the capture's own windows.
    for (SOShading *overlay : SOShading::findWindows())
        overlay->raise();
    // Raised after the overlays, so the selection ends up above them; the other order would leave
    // it covered.
    if (SelectAreaView *selection = SelectAreaView::findWindow())
        selection->raise();
}
// The whole geometry of each screen in Qt's coordinates, panels included, not just the area free
// for windows.
QList<QRect> screenFrames()
{
    QList<QRect> frames;
    for (QScreen *screen : QGuiApplication::screens())
        frames.append(screen->geometry());
    return frames;
}

// Turns a portal answer without a picture into the message to show. The caller handles the picture
// outcome itself; it is listed here with failed so that the switch names it, and both would end in
// the general failure. There is no default label, which lets a compiler that checks switches point
// out an outcome added later.
CaptureProblem problemOf(PortalScreenshot::Outcome outcome)
{
    switch (outcome) {
    case PortalScreenshot::Outcome::noPortal:
        return CaptureProblem::noPortal;
    case PortalScreenshot::Outcome::declined:
        return CaptureProblem::declined;
    case PortalScreenshot::Outcome::timedOut:
        return CaptureProblem::timedOut;
    case PortalScreenshot::Outcome::badPicture:
        return CaptureProblem::badPicture;
    case PortalScreenshot::Outcome::picture:
    case PortalScreenshot::Outcome::failed:
        break;
    }
    return CaptureProblem::failed;
}
} // namespace

ShellScreenCapture::ShellScreenCapture(AppContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    ScreenAreaCapture::Surroundings surroundings;
    // On a Wayland session the desktop's portal takes the picture and asks the user itself where it
    // asks: there is no permission of ours to check, and no capture through X11.
    const bool portal = DesktopSession::current().isWayland();
    if (portal) {
        m_portal = std::make_unique<PortalScreenshot>();
        surroundings.preflight = [] { return true; };
    } else {
        surroundings.preflight = &SOScreenData::canCapture;
    }
    // Read from the settings at each call, so a change made while the program runs counts at the
    // next start.
    surroundings.askedBefore = [this] {
        return checkScreenAuthorityOpened(m_context.defaults().localStorage());
    };
    surroundings.showPermissionWindow = [this] { ScreenPermissionsView::showWindow(m_context); };
    surroundings.ownWindows = &shownOwnWindows;
    surroundings.setShown = &setShown;
    surroundings.clearProhibition = [this] { m_context.managers().setProhibitionClose(false); };
    // On X11 opened is called before this function returns; on the portal path it is called only
    // when the answer comes, so the caller must not count on a result straight away.
    surroundings.openSelection = [this, portal](AIDataContact *contact, ContentInViewType viewType,
                                                std::function<void(bool)> opened) {
        if (!portal) {
            opened(openSelection(SOScreenData::captureScreens(), contact, viewType));
            return;
        }
        // Only the newest request listens for an answer. Without this, a second request would
        // leave two connections and one finished signal would open two selections.
        QObject::disconnect(m_portalAnswer);
        // The contact can be deleted while the user is still answering the portal. The QPointer
        // then reads as null instead of pointing at freed memory.
        m_portalAnswer = connect(m_portal.get(), &PortalScreenshot::finished, this,
                                 [this, target = QPointer<AIDataContact>(contact), viewType, opened](
                                     PortalScreenshot::Outcome outcome, const QList<SOScreenData> &screens) {
                                     // One request takes one answer: the connection goes before
                                     // the result is handled.
                                     QObject::disconnect(m_portalAnswer);
                                     if (outcome != PortalScreenshot::Outcome::picture) {
                                         CaptureProblemView::showWindow(problemOf(outcome));
                                         opened(false);
                                         return;
                                     }
                                     opened(openSelection(screens, target, viewType));
                                 });
        // Called after the connection is made, so that even an answer given at once is heard.
        m_portal->take(screenFrames());
    };
    m_start = std::make_unique<ScreenAreaCapture>(std::move(surroundings), DelayScheduler::mainQueue());
}

// Opens the overlays and the selection window over the given pictures. With no pictures it returns
// false before anything is touched, so a selection that is already open stays as it is.
bool ShellScreenCapture::openSelection(const QList<SOScreenData> &screens, AIDataContact *contact,
                                       ContentInViewType viewType)
{
    if (screens.isEmpty())
        return false;
    // An earlier selection's end closes every overlay: it goes before the new ones open.
    if (SelectAreaView *old = SelectAreaView::findWindow())
        old->close();
    SOShading::showWindows(screens);
    SelectAreaView::Links links;
    links.clearProhibition = [this] { m_context.managers().setProhibitionClose(false); };
    // The link captures nothing of this object: the chosen image goes straight to the shared
    // attachments, for the contact the selection hands back.
    links.deliver = [](AIDataContact *target, const QImage &image, bool fromSideBar) {
        ContactAttachments::shared().attachRecentChatImage(target, AttachedImageSource::from(image), fromSideBar);
    };
    SelectAreaView::showWindow(screens, contact, viewType, std::move(links));
    return true;
}

ShellScreenCapture::~ShellScreenCapture() = default;

void ShellScreenCapture::start(AIDataContact *contact, bool sideBar)
{
    m_start->start(contact, sideBar);
}

bool ShellScreenCapture::isWaiting() const
{
    return m_start->isWaiting();
}
