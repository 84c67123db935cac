/*
 * Moves one panel between a transparent parking place at a screen edge and its open position
 * there, or lets it float while pinned. The panel's frameChanged signal feeds m_mainFrame, and the
 * moves are worked out from that and m_screenFrame. A slide is a setFrame() lasting slideSeconds
 * plus a scheduled call after slideMs that ends it; in between, m_orbelAnimate turns away show()
 * and an unforced hide(). The two durations must therefore stay equal.
 */
#include "Views/Sidebar/OrbelManager.h"

#include "App/AppContext.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Views/Sidebar/IconManager.h"
#include "Views/Sidebar/PinViewModel.h"
#include "Views/Sidebar/SideBarDesktop.h"
#include "Views/Sidebar/SideBarGeometry.h"
#include "Views/Sidebar/SideBarLinks.h"
#include "Views/Sidebar/SideBarWindow.h"

#include <algorithm>

namespace {
constexpr qreal maxWidth = 2000;
constexpr qreal maxHeight = 860;
// The band the side bar opens in: 90 points above the screen's bottom edge, 42 below its top edge.
constexpr qreal bandBottom = 90;
// Both margins together, 90 + 42; the constructor takes it off the width as well.
constexpr qreal bandInset = 132;
constexpr qreal openWidth = 440;
// Reported as nomalSize from the first show on; it does not resize the panel.
const QSizeF shownMinimum(400, 700);
} // namespace

OrbelManager::OrbelManager(AppContext &context, SideBarDesktop &desktop, SideBarLinks &links,
                           DelayScheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_settings(context.defaults().localStorage())
    , m_desktop(desktop)
    , m_links(links)
    , m_scheduler(scheduler)
    , m_pin(std::make_unique<PinViewModel>(*this, scheduler))
{
    const QList<QRectF> screens = desktop.screenFrames();
    m_maxSize = QSizeF(maxWidth, maxHeight);
    // The smallest screen decides: one of 1920 by 1080 leaves 1788 by 860, and a second one 768
    // high lowers the height to 636.
    for (const QRectF &screen : screens) {
        m_maxSize.setWidth(std::min(m_maxSize.width(), screen.width() - bandInset));
        m_maxSize.setHeight(std::min(m_maxSize.height(), screen.height() - bandInset));
    }
    m_nomalSize = QSizeF(openWidth, m_maxSize.height());
    m_mainFrame = QRectF(QPointF(0, 0), m_nomalSize);
}

OrbelManager::~OrbelManager() = default;

void OrbelManager::setUp()
{
    createPanel();
    observePanel();
    m_scheduler.schedule(0, this, [this] { parkHidden(); });
}

void OrbelManager::createPanel()
{
    if (m_panel)
        return;
    m_panelMade = true; // before the panel's content is made
    m_panel = m_desktop.makeSideBarPanel(*this, m_mainFrame);
    // Shown at alpha 0; the keyboard stays where it is until the side bar opens (an invisible window must
    // not take the user's typing).
    m_panel->setAlphaValue(0);
    m_panel->orderFront();
    m_pin->attachPinWindow(*m_panel, m_desktop);
}

void OrbelManager::observePanel()
{
    if (m_observing)
        return;
    // Later calls return above, so the icon manager must be set before the first one for its
    // clicks to be heard.
    m_observing = true;
    if (m_panel) {
        connect(m_panel.get(), &SideBarWindow::frameChanged, this, &OrbelManager::panelFrameChanged);
        // The panel got its frame before the connection was made, so the first report is made by
        // hand.
        panelFrameChanged(m_panel->frame());
        connect(m_panel.get(), &SideBarWindow::willMove, this, [this] { m_orbelBarWindowMoved = true; });
    }
    if (m_icon)
        m_icon->mouseDownSubject.subscribe(this, [this](const QPointF &) { hideIfMouseLeft(); });
}

QRectF OrbelManager::panelScreen() const
{
    return m_desktop.screenOf(m_panel.get());
}

void OrbelManager::parkHidden()
{
    // An alpha other than 0 means a show() came first and the panel is in use.
    if (!m_panel || m_panel->alphaValue() != 0)
        return;
    m_screenFrame = panelScreen();
    // With no animation time the move below is a jump. One point stays on the screen: x is 1919 on
    // a screen from 0 to 1920.
    m_panel->setAnimationTime(0);
    m_panel->setFrame(
        QRectF(m_screenFrame.right() - 1, m_mainFrame.y(), m_mainFrame.width(), m_mainFrame.height()), true);
    m_panel->setAlphaValue(0);
}

void OrbelManager::show(const QRectF &screen, bool onRight)
{
    if (m_orbelAnimate || !canShow())
        return;
    // The parkHidden() scheduled by this finds the alpha raised by the slide below and leaves the
    // panel alone.
    if (!m_panel)
        setUp(); // opened before start-up settled: made now
    if (!m_settings.boolValue(SettingsKeys::guideViewKey)) {
        m_links.showNewUserGuideWindow();
        return;
    }
    if (m_userNailed) {
        flashPinned();
        return;
    }
    m_orbelAnimate = true;
    m_screenFrame = screen;
    const qreal width = m_mainFrame.width();
    const qreal height = m_mainFrame.height();
    if (m_panel) {
        // Carried to the target screen unseen and at once, before the slide's start is set.
        m_panel->setAlphaValue(0);
        m_panel->setAnimationTime(0);
        m_panel->setFrame(QRectF(screen.x(), screen.y(), width, height), false);
    }
    // Centred in the band: on a screen 1080 high with y 0, a panel of 860 gets 90 + (948 - 860) /
    // 2 = 134.
    const qreal y = screen.y() + bandBottom + ((screen.height() - bandInset) - height) * 0.5;
    // For a width of 440 on a screen from 0 to 1920, the right side slides from 1919 to 1480 and
    // the left from -439 to 0.
    const qreal startX = onRight ? screen.right() - 1 : screen.left() - width + 1;
    const qreal endX = onRight ? screen.right() - width : screen.left();
    if (m_panel) {
        // The animation time is still 0, so the start position holds at once; only then is the
        // panel made visible and given a duration.
        m_panel->setFrame(QRectF(startX, y, width, height), true);
        m_panel->setAlphaValue(1);
        m_panel->setAnimationTime(slideSeconds);
        m_panel->setFrame(QRectF(endX, y, width, height), true);
    }
    m_scheduler.schedule(slideMs, this, [this] { finishShow(); });
    didShow();
    m_context.updateTextToolEnabled(std::nullopt);
}

void OrbelManager::finishShow()
{
    m_orbelAnimate = false;
    orbelBarShowed.send(true);
}

void OrbelManager::didShow()
{
    // True on the first show only, while the width is still 440, so the signal goes out once.
    if (m_nomalSize.width() != shownMinimum.width()) {
        m_nomalSize = shownMinimum;
        Q_EMIT nomalSizeChanged();
    }
    m_appeared = true;
    orbelBarAppeareChange.send(true);
    if (m_panel && !m_panel->isKeyWindow())
        m_panel->makeKeyAndOrderFront();
}

void OrbelManager::hide(bool force)
{
    if (prohibitionClose)
        return;
    if (!force && m_orbelAnimate)
        return;
    // No screen recorded yet means no edge to slide to; listeners are still told that the bar is
    // hidden.
    if (SideBarGeometry::isZero(m_screenFrame)) {
        orbelBarShowed.send(false);
        return;
    }
    // A pinned panel stays even when `force` is set.
    if (m_userNailed || m_mainFrame.width() <= 0)
        return;
    m_orbelAnimate = true;
    if (m_panel)
        m_panel->setAnimationTime(slideSeconds);
    // The panel's centre decides, not the side it opened from; an exact middle counts as right.
    const bool onRight = !(m_mainFrame.center().x() < m_screenFrame.center().x());
    const qreal targetX =
        onRight ? m_screenFrame.right() - 1 : m_screenFrame.left() - m_mainFrame.width() + 1;
    if (m_icon && m_icon->isRight() != onRight) {
        m_icon->setOnRight(onRight);
        m_icon->setIconShowed(false);
        m_icon->showOnMouseScreen(false);
    }
    orbelBarAppeareChange.send(false);
    if (m_panel)
        m_panel->setFrame(QRectF(targetX, m_mainFrame.y(), m_mainFrame.width(), m_mainFrame.height()), true);
    // The panel turns transparent once it has slid out.
    m_scheduler.schedule(slideMs, this, [this] { finishHide(); });
}

void OrbelManager::finishHide()
{
    if (m_panel)
        m_panel->setAlphaValue(0);
    didHide();
}

void OrbelManager::didHide()
{
    setUserNailed(false);
    // Cleared before the signal, so that a show() made in answer to it is not refused.
    m_orbelAnimate = false;
    orbelBarShowed.send(false);
    if (canShow())
        m_links.showBootUpPromptIfDue();
}

void OrbelManager::hideIfMouseLeft()
{
    if (!orbelBarShowed.value())
        return;
    // Without a tray nothing besides the panel is exempt.
    const std::optional<QRectF> statusItem = m_links.statusItemFrame();
    // The point sent with the click is not used; the pointer is read from the desktop, and the
    // margin around the panel counts as part of it.
    const QPointF mouse = m_desktop.mouseLocation();
    const qreal m = autoHideMargin;
    if (SideBarGeometry::contains(m_mainFrame.adjusted(-m, -m, m, m), mouse))
        return;
    if (statusItem && SideBarGeometry::contains(*statusItem, mouse))
        return;
    hide(false);
}

void OrbelManager::snapToEdge(bool force)
{
    m_orbelAnimate = true;
    if (m_panel)
        m_panel->setAnimationTime(slideSeconds);
    // Half the screen's width catches a panel lying inside the screen: at 440 on 1920 the nearer
    // gap is at most 740, below 960.
    const qreal threshold = force ? m_screenFrame.width() / 2 : snapDistance;
    // A drag may have ended on another screen; the last known one is kept if the panel is on none.
    if (const QRectF screen = panelScreen(); !SideBarGeometry::isZero(screen))
        m_screenFrame = screen;
    // An edge already passed gives a gap of 0, so the panel is pulled back in. Equal gaps go
    // right. Unforced, a gap of 20 snaps and one of 30 does not.
    const qreal leftGap = std::max<qreal>(0, m_mainFrame.left() - m_screenFrame.left());
    const qreal rightGap = std::max<qreal>(0, m_screenFrame.right() - m_mainFrame.right());
    std::optional<qreal> x;
    if (rightGap <= leftGap && rightGap < threshold)
        x = m_screenFrame.right() - m_mainFrame.width();
    else if (leftGap < rightGap && leftGap < threshold)
        x = m_screenFrame.left();
    if (x) {
        if (m_panel)
            m_panel->setFrame(QRectF(*x, m_mainFrame.y(), m_mainFrame.width(), m_mainFrame.height()), true);
    } else if (!m_userNailed) {
        // Dragged away from both edges: it stays where it was dropped.
        setUserNailed(true);
    }
    m_scheduler.schedule(slideMs, this, [this] { m_orbelAnimate = false; });
}

void OrbelManager::flashPinned()
{
    if (!m_userNailed)
        return;
    // setUserNailed() signals changes only, so the state has to drop before it can be announced
    // again.
    setUserNailed(false);
    m_scheduler.schedule(flashMs, this, [this] { setUserNailed(true); });
}

void OrbelManager::moveToScreen(const QRectF &screen)
{
    if (!m_userNailed)
        return;
    // Copied before m_screenFrame is replaced, as the ratios need the old screen.
    const QRectF old = m_screenFrame;
    const qreal w = m_mainFrame.width();
    const qreal h = m_mainFrame.height();
    // The centre keeps its place relative to the screen (the middle when the old screen is unknown).
    const qreal rx = old.width() > 0 ? (m_mainFrame.center().x() - old.left()) / old.width() : 0.5;
    const qreal ry = old.height() > 0 ? (m_mainFrame.center().y() - old.top()) / old.height() : 0.5;
    m_screenFrame = screen;
    if (m_panel) {
        // A centre at 480 of 1920 has the ratio 0.25; on a screen from 1920 to 4480 it lands at
        // 2560, so a panel 440 wide starts at 2340.
        m_panel->setFrame(QRectF(screen.left() + rx * screen.width() - w * 0.5,
                                 screen.top() + ry * screen.height() - h * 0.5, w, h),
                          false);
    }
}

void OrbelManager::panelFrameChanged(const QRectF &frame)
{
    // A side on or past the screen's edge is square: a panel from 1480 to 1920 on a 1920 screen
    // gets 12 left and 0 right.
    const Corners corners{frame.left() <= m_screenFrame.left() ? 0 : cornerRadius,
                          m_screenFrame.right() <= frame.right() ? 0 : cornerRadius};
    if (!(corners == m_corners)) {
        m_corners = corners;
        Q_EMIT cornersChanged();
    }
    // Replaced last: a slot connected directly to cornersChanged still reads the former frame.
    m_mainFrame = frame;
}

QObject *OrbelManager::orbelBarWindow() const
{
    return m_panel ? m_panel->nativeWindow() : nullptr;
}

void OrbelManager::setBarWindowAlpha(qreal alpha)
{
    if (m_panel)
        m_panel->setAlphaValue(alpha);
}

void OrbelManager::setUserNailed(bool nailed)
{
    if (m_userNailed == nailed)
        return;
    m_userNailed = nailed;
    Q_EMIT userNailedChanged();
}

bool OrbelManager::canShow() const
{
    if (!m_context.orbelEnabled.value().first || m_links.isUpdateForced())
        return false;
    const AppState state = m_context.appstate.value();
    if (state == AppState::unknow)
        return false;
    // Only this state depends on the kind of login; the other known states pass with any.
    if (state == AppState::binged && m_context.loginState.value() != AppLoginState::accountLogin)
        return false;
    return !m_context.isIscreenAlert;
}
