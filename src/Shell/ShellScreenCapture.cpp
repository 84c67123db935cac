#include "Shell/ShellScreenCapture.h"

#include "App/AppContext.h"
#include "App/Links/ShellManagers.h"
#include "App/ScreenAuthority.h"
#include "Core/Chat/ContactAttachments.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Capture/ScreenAreaCapture.h"
#include "Models/Popup/DelayScheduler.h"
#include "Platform/SOScreenData.h"
#include "Views/Capture/SOShading.h"
#include "Views/Capture/ScreenPermissionsView.h"
#include "Views/Capture/SelectAreaView.h"
#include "Views/Chat/Image/AttachedImageSource.h"
#include "Views/Home/MainWindowManager.h"
#include "Widgets/Popover/KSPopContentView.h"

#include <QApplication>
#include <QWidget>

namespace {
constexpr const char *sideBarIdentifier = "orbelBar";

// The windows that would show in the capture: the main window, the side-bar panel and the hover tips
// marked to stay out of captures. X11 cannot leave a window out of a capture, so they are hidden for it.
QList<QObject *> shownOwnWindows()
{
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
    if (SelectAreaView *selection = SelectAreaView::findWindow())
        selection->raise();
}
} // namespace

ShellScreenCapture::ShellScreenCapture(AppContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    ScreenAreaCapture::Surroundings surroundings;
    surroundings.preflight = &SOScreenData::canCapture;
    surroundings.askedBefore = [this] {
        return checkScreenAuthorityOpened(m_context.defaults().localStorage());
    };
    surroundings.showPermissionWindow = [this] { ScreenPermissionsView::showWindow(m_context); };
    surroundings.ownWindows = &shownOwnWindows;
    surroundings.setShown = &setShown;
    surroundings.clearProhibition = [this] { m_context.managers().setProhibitionClose(false); };
    surroundings.openSelection = [this](AIDataContact *contact, ContentInViewType viewType) {
        const QList<SOScreenData> screens = SOScreenData::captureScreens();
        if (screens.isEmpty())
            return false;
        // An earlier selection's end closes every overlay: it goes before the new ones open.
        if (SelectAreaView *old = SelectAreaView::findWindow())
            old->close();
        SOShading::showWindows(screens);
        SelectAreaView::Links links;
        links.clearProhibition = [this] { m_context.managers().setProhibitionClose(false); };
        links.deliver = [](AIDataContact *target, const QImage &image, bool fromSideBar) {
            ContactAttachments::shared().attachRecentChatImage(target, AttachedImageSource::from(image),
                                                               fromSideBar);
        };
        SelectAreaView::showWindow(screens, contact, viewType, std::move(links));
        return true;
    };
    m_start = std::make_unique<ScreenAreaCapture>(std::move(surroundings), DelayScheduler::mainQueue());
}

ShellScreenCapture::~ShellScreenCapture() = default;

void ShellScreenCapture::start(AIDataContact *contact, bool sideBar)
{
    m_start->start(contact, sideBar);
}
