/*
 * Runs the small icon at a screen's side edge that opens the side bar. Mouse events, frame changes
 * of the icon's panel, settings and the sign-in state come in; from them the manager works out
 * whether the icon is shown, hovered, dragged or moving by itself, and places the panel. The panel
 * must exist and the side-bar manager must be set before startObserving, which connects to them
 * only if they are there. Reactions to settings, sign-in, side-bar and hot-key changes go through
 * the scheduler. The state setters emit stateChanged when a value really changes.
 */
#include "Views/Sidebar/IconManager.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Views/Sidebar/OrbelManager.h"
#include "Views/Sidebar/SideBarDesktop.h"
#include "Views/Sidebar/SideBarGeometry.h"
#include "Views/Sidebar/SideBarLinks.h"
#include "Views/Sidebar/SideBarWindow.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>

#include <bit>
#include <cmath>

namespace {
// No mouse-up or drag here: the end of a drag is taken from the local monitor, which covers the
// program's own windows.
constexpr MouseMonitor::EventMask globalMask =
    MouseMonitor::LeftMouseDown | MouseMonitor::RightMouseDown | MouseMonitor::MouseMoved;
constexpr MouseMonitor::EventMask localMask = MouseMonitor::LeftMouseDown | MouseMonitor::LeftMouseUp |
                                              MouseMonitor::RightMouseDown | MouseMonitor::RightMouseUp |
                                              MouseMonitor::MouseMoved | MouseMonitor::LeftMouseDragged |
                                              MouseMonitor::RightMouseDragged;

// The mouse monitor's types are the design's event masks: 1 << type.
IconManager::Event eventOf(MouseMonitor::EventType type)
{
    // Counts the zeros below the set bit: a mask of 32 gives type 5. The argument must have
    // exactly one bit set.
    return IconManager::Event(std::countr_zero(unsigned(type)));
}
} // namespace

IconManager::IconManager(AppContext &context, GlobalStatus &status, SideBarDesktop &desktop,
                         SideBarLinks &links, DelayScheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_status(status)
    , m_settings(context.defaults().localStorage())
    , m_desktop(desktop)
    , m_links(links)
    , m_scheduler(scheduler)
{
    m_tipMessageWidth = QFontMetricsF(tipFont()).horizontalAdvance(pinTipText(true)) + 12;
    m_contentWidth =
        std::trunc(shortcutTextWidth(status.sidebarShortcutText().value_or(QString()))) + 6 + contentHeight;
    // A stored false wins over the defaults.
    if (m_settings.contains(SettingsKeys::iconPined))
        m_pined = m_settings.boolValue(SettingsKeys::iconPined, true);
    if (m_settings.contains(SettingsKeys::iconIsRight))
        m_isRight = m_settings.boolValue(SettingsKeys::iconIsRight, true);
    if (m_settings.contains(SettingsKeys::iconRatioY))
        m_iconRatioY = float(m_settings.doubleValue(SettingsKeys::iconRatioY, 0.8));
}

IconManager::~IconManager()
{
    // Both monitor callbacks hold a bare this, so they must be removed before the manager is gone,
    // and the desktop must outlive it. A token of 0 means not subscribed.
    if (m_globalToken)
        m_desktop.globalMonitor().unsubscribe(m_globalToken);
    if (m_localToken)
        m_desktop.localMonitor().unsubscribe(m_localToken);
}

QFont IconManager::shortcutFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(16);
    font.setWeight(QFont::Light);
    return font;
}

QFont IconManager::tipFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(12);
    return font;
}

QString IconManager::pinTipText(bool pined)
{
    return pined ? tr("Unpin") : tr("Pin");
}

qreal IconManager::shortcutTextWidth(const QString &text)
{
    return QFontMetricsF(shortcutFont()).horizontalAdvance(text);
}

void IconManager::createIconWindow()
{
    if (m_panel)
        return;
    m_panel = m_desktop.makeIconPanel(*this, m_mainFrame);
    // None where the program cannot place it (Wayland).
    if (!m_panel)
        return;
    // The panel is put on screen fully transparent; showIcon makes it visible once the guide, the
    // switch and the sign-in state allow it.
    m_panel->setAlphaValue(0);
    m_panel->orderFront();
}

void IconManager::setIconWindowAlpha(qreal alpha)
{
    if (m_panel)
        m_panel->setAlphaValue(alpha);
}

void IconManager::startObserving()
{
    // A second call would double the subscriptions, and each event would be handled twice.
    if (m_observing)
        return;
    m_observing = true;
    m_localToken =
        m_desktop.localMonitor().subscribe(localMask, [this](MouseMonitor::EventType type, const QPointF &) {
            handleLocalEvent(eventOf(type));
        });
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    if (m_panel) {
        connect(m_panel.get(), &SideBarWindow::frameChanged, this, &IconManager::iconFrameChanged);
        // Takes over the present frame, since the signal reports later changes alone.
        iconFrameChanged(m_panel->frame());
        // Remembers where the panel stood before a move; iconFrameChanged measures the drag from
        // there.
        connect(m_panel.get(), &SideBarWindow::willMove, this,
                [this] { m_iconWindowWillMoveFrame = m_panel->frame(); });
    }
    // The guide's end is marked in the settings: the icon comes then, not at the next pointer move.
    connect(&m_settings, &SettingsStore::valueChanged, this, [this](const QString &key) {
        if (key == SettingsKeys::guideViewKey && m_settings.boolValue(SettingsKeys::guideViewKey))
            m_scheduler.schedule(0, this, [this] { showOnMouseScreen(true); });
    });
    if (m_orbel) {
        m_orbel->orbelBarShowed.subscribe(this, [this](const bool &shown) {
            m_scheduler.schedule(0, this, [this, shown] { sideBarShownChanged(shown); });
        });
    }
    m_context.orbelEnabled.subscribe(this, [this](const std::pair<bool, bool> &value) {
        m_scheduler.schedule(0, this, [this, value] { switchChanged(value.first, value.second); });
    });
    // The sign-in state is known only a moment after start (the app state comes with the service's first
    // answer): the icon comes to its edge then, not at the first pointer move or side-bar show.
    const auto placeWhenAllowed = [this] { m_scheduler.schedule(0, this, [this] { showOnMouseScreen(false); }); };
    m_context.appstate.subscribe(this, [placeWhenAllowed](const AppState &) { placeWhenAllowed(); });
    m_context.loginState.subscribe(this, [placeWhenAllowed](const AppLoginState &) { placeWhenAllowed(); });
    m_status.sidebarSortcutsChanged.subscribe(
        this, [this](const bool &) { m_scheduler.schedule(0, this, [this] { updateShortcut(); }); });
}

// The value is a pair: first is the switch itself, second whether the user turned it.
bool IconManager::switchOn() const
{
    return m_context.orbelEnabled.value().first;
}

// In the unbing state the icon is allowed whatever the login state; in the binged state an account
// login is needed as well. Other states refuse it.
bool IconManager::signInAllows() const
{
    const AppState state = m_context.appstate.value();
    return state == AppState::unbing ||
           (state == AppState::binged && m_context.loginState.value() == AppLoginState::accountLogin);
}

QRectF IconManager::panelScreen() const
{
    return m_desktop.screenOf(m_panel.get());
}

// --- Monitors ------------------------------------------------------------------------------------------

void IconManager::switchChanged(bool enabled, bool byUser)
{
    // The global monitor sees every pointer move of the desktop: it runs only while the switch is on.
    MouseMonitor &global = m_desktop.globalMonitor();
    // The token doubles as the record of the subscription, so being told the same state twice
    // neither subscribes again nor removes anything twice.
    if (enabled && !m_globalToken) {
        m_globalToken = global.subscribe(
            globalMask, [this](MouseMonitor::EventType type, const QPointF &) { handleGlobalEvent(type); });
    } else if (!enabled && m_globalToken) {
        global.unsubscribe(m_globalToken);
        m_globalToken = 0;
    }
    // A change that the user did not make leaves the pin alone, so the stored choice survives.
    if (byUser)
        setPinnedBySwitch(enabled);
}

void IconManager::handleGlobalEvent(MouseMonitor::EventType type)
{
    if (!switchOn())
        return;
    if (type == MouseMonitor::MouseMoved) {
        updateHover();
        followMouseAtEdge();
    } else if (type == MouseMonitor::LeftMouseDown || type == MouseMonitor::RightMouseDown) {
        mouseDownSubject.send(m_desktop.mouseLocation());
    }
}

void IconManager::handleLocalEvent(Event type)
{
    // Recorded before the switch is checked, because iconFrameSettled uses it to tell whether a
    // drag is still going on.
    m_lastEventType = type;
    // The local subscription stays when the switch goes off, so the switch has to be asked here.
    if (!switchOn())
        return;
    switch (type) {
    case Event::leftMouseDown:
    case Event::rightMouseDown:
        mouseDownSubject.send(m_desktop.mouseLocation());
        break;
    case Event::leftMouseUp:
    case Event::rightMouseUp:
        endOfDrag();
        break;
    case Event::mouseMoved:
        updateHover();
        followMouseAtEdge();
        break;
    default:
        break;
    }
}

void IconManager::handleLocalKey(int key, Qt::KeyboardModifiers modifiers)
{
    m_lastEventType = Event::keyDown;
    if (switchOn() && key == Qt::Key_Q && modifiers.testFlag(Qt::ControlModifier))
        m_links.quit();
}

bool IconManager::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches its window first and the focused widget after: take it once, at the window.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        handleLocalKey(key->key(), key->modifiers());
    }
    // Keys are watched, not consumed: the focused widget still gets them.
    return false;
}

void IconManager::endOfDrag()
{
    // Forgotten first, so that the frames of the glide that follows are not taken for another
    // drag.
    m_iconWindowWillMoveFrame = QRectF();
    if (m_iconWindowMoved) {
        // Holds followMouseAtEdge off while the icon glides to its edge. When the time is up the
        // hover is worked out again, as the icon has moved under a pointer that may be still.
        setIconAutoMove(true);
        m_scheduler.schedule(autoMoveMs, this, [this] {
            updateHover();
            setIconAutoMove(false);
        });
        // Cleared through the scheduler rather than at once, so a tap handled in the same mouse-up
        // still finds the flag set and does not open the side bar.
        m_scheduler.schedule(0, this, [this] { setIconWindowMoved(false); });
        placeAfterDrag();
    }
    // The same mouse-up ends a drag of the side-bar panel.
    if (m_orbel && m_orbel->orbelBarWindowMoved()) {
        m_orbel->setOrbelBarWindowMoved(false);
        m_orbel->snapToEdge(false);
    }
}

void IconManager::iconFrameChanged(const QRectF &frame)
{
    if (!m_iconWindowMoved && !SideBarGeometry::isZero(m_iconWindowWillMoveFrame)) {
        // A drag moves the centre by more than a point in any direction.
        const QPointF shift = frame.center() - m_iconWindowWillMoveFrame.center();
        // The two distances are added: a shift of 0.5 and 0.4 makes 0.9 and is no drag, one of 3
        // and 0 is.
        if (std::abs(shift.x()) + std::abs(shift.y()) > 1)
            setIconWindowMoved(true);
    }
    m_mainFrame = frame;
    // Each change raises the number, and a timer acts only if its own is still the latest. After
    // three quick changes the timers hold 1, 2 and 3, and just the third goes on.
    const quint64 generation = ++m_frameGeneration;
    m_scheduler.schedule(settleMs, this, [this, generation] {
        if (generation == m_frameGeneration)
            iconFrameSettled();
    });
}

void IconManager::iconFrameSettled()
{
    // A pause in the middle of a drag is not the end of it; endOfDrag does the placing then.
    if (m_lastEventType == Event::leftMouseDragged || m_lastEventType == Event::rightMouseDragged)
        return;
    const QRectF screen = panelScreen();
    if (!m_panel || SideBarGeometry::isZero(screen))
        return;
    // The system moved the panel wholly into a screen (a display went away): back to an edge.
    const QRectF frame = m_panel->frame();
    // All four comparisons are strict: a panel that touches or crosses an edge counts as placed.
    // The move is forced because the icon may still be marked as shown.
    if (frame.left() > screen.left() && frame.right() < screen.right() && frame.top() > screen.top() &&
        frame.bottom() < screen.bottom())
        showOnMouseScreen(true);
}

void IconManager::sideBarShownChanged(bool shown)
{
    if (!m_panel)
        return;
    if (shown) {
        m_panel->setAlphaValue(0);
        return;
    }
    m_panel->setAlphaValue(1);
    // Marked as not shown so that showIcon places the icon afresh instead of returning early.
    setIconShowed(false);
    showOnMouseScreen(false);
}

void IconManager::setPinnedBySwitch(bool enabled)
{
    if (enabled) {
        setPined(true);
        showOnMouseScreen(false);
        return;
    }
    // The pin must go first, since hideIcon leaves a pinned icon alone.
    setPined(false);
    hideIcon();
    if (m_orbel) {
        m_orbel->setBarWindowAlpha(0);
        m_orbel->setUserNailed(false);
        m_orbel->hide(false);
    }
}

// --- Placing the icon --------------------------------------------------------------------------------

void IconManager::placeAfterDrag()
{
    if (!switchOn())
        return;
    // The icon may have been dropped on another display. Without a usable screen the former one is
    // kept.
    if (const QRectF screen = panelScreen(); !SideBarGeometry::isZero(screen))
        m_screenFrame = screen;
    setIconShowed(true);
    const qreal mouseX = m_desktop.mouseLocation().x();
    // Dropped away from both side edges, an unpinned icon becomes pinned.
    if (!m_pined && mouseX > m_screenFrame.left() + contentHeight &&
        mouseX < m_screenFrame.right() - contentHeight)
        setPined(true);
    if (m_panel)
        m_panel->setFrame(m_mainFrame, false);
    // Half of the panel's spare width beside the visible pill. With a panel of 100 and a pill of
    // 60 it is 20: the panel reaches 20 points past the edge and the pill lies flush with it.
    const qreal beyond = (minSize.width() - m_contentWidth) / 2;
    qreal x;
    // The nearer side wins; a centre exactly in the middle goes right.
    if (m_mainFrame.center().x() < m_screenFrame.center().x()) {
        x = m_screenFrame.left() - beyond;
        setOnRight(false);
    } else {
        x = m_screenFrame.right() - m_mainFrame.width() + beyond;
        setOnRight(true);
    }
    const QRectF target(x, m_mainFrame.y(), m_mainFrame.width(), m_mainFrame.height());
    m_scheduler.schedule(0, this, [this, target] { saveRatioY(target); });
}

// Stores the height as a share of the screen, so that it carries over to screens of another size:
// a centre 750 points down a screen of 1000 gives 0.75. A centre outside the screen is not stored,
// yet the panel still glides to the target.
void IconManager::saveRatioY(const QRectF &target)
{
    const float ratio = float((target.center().y() - m_screenFrame.top()) / m_screenFrame.height());
    if (ratio > 0 && ratio < 1) {
        if (ratio != m_iconRatioY)
            m_settings.setValue(SettingsKeys::iconRatioY, ratio);
        m_iconRatioY = ratio;
    }
    if (m_panel) {
        m_panel->setAnimationTime(dropGlideSeconds);
        m_panel->setFrame(target, true);
    }
}

void IconManager::showIcon(const QRectF &screen, bool force)
{
    // Until the guide has been completed the icon stays transparent, whatever else would allow it.
    if (!m_settings.boolValue(SettingsKeys::guideViewKey)) {
        if (m_panel)
            m_panel->setAlphaValue(0);
        return;
    }
    if (!switchOn() || (m_orbel && m_orbel->orbelBarShowed.value()) || !signInAllows())
        return;
    // On a new screen the shown mark is dropped, so that the early return below does not leave the
    // icon on the old one.
    if (m_screenFrame != screen || panelScreen() != screen) {
        m_screenFrame = screen;
        setIconShowed(false);
    }
    if (m_panel && m_panel->alphaValue() != 1)
        m_panel->setAlphaValue(1);
    // An icon already in place is left there unless forced, as after a change of its width.
    if (m_iconShowed && !force)
        return;
    const qreal beyond = (minSize.width() - m_contentWidth) / 2;
    const qreal x =
        m_isRight ? m_screenFrame.right() - minSize.width() + beyond : m_screenFrame.left() - beyond;
    // The ratio names the icon's centre, so half its height is taken off: with a screen of 1000, a
    // ratio of 0.75 and a panel 50 high, y is 725 below the screen's top.
    const qreal y =
        m_screenFrame.top() + std::trunc(m_screenFrame.height() * qreal(m_iconRatioY) - minSize.height() / 2);
    m_mainFrame = QRectF(QPointF(x, y), minSize);
    if (m_panel)
        m_panel->setFrame(m_mainFrame, false);
    setIconAutoMove(true);
    m_scheduler.schedule(autoMoveMs, this, [this] { setIconAutoMove(false); });
    setIconShowed(true);
}

// Serves the pinned icon alone. An unpinned one is brought out by followMouseAtEdge.
void IconManager::showOnMouseScreen(bool force)
{
    if (!m_pined)
        return;
    if (const std::optional<QRectF> screen =
            SideBarGeometry::screenContaining(m_desktop.mouseLocation(), m_desktop.screenFrames()))
        showIcon(*screen, force);
}

void IconManager::hideIcon()
{
    if (m_pined || SideBarGeometry::isZero(m_screenFrame) || m_mainFrame.width() <= 0 || !m_iconShowed)
        return;
    setIconShowed(false);
    // The panel turns transparent after the delay, and the mark is read at that moment: an icon
    // shown again in between stays visible.
    m_scheduler.schedule(autoMoveMs, this, [this] {
        if (m_panel)
            m_panel->setAlphaValue(m_iconShowed ? 1 : 0);
    });
}

void IconManager::followMouseAtEdge()
{
    // While the user drags the icon or it is moving by itself, pointer moves must not place it a
    // second time.
    if (m_iconWindowMoved || m_iconAutoMove)
        return;
    const QRectF screen = panelScreen();
    const qreal centreX = m_panel ? m_panel->frame().center().x() : m_mainFrame.center().x();
    if (!(centreX < screen.left() + edgeZone || centreX > screen.right() - edgeZone))
        return;
    if (m_pined) {
        showOnMouseScreen(false);
        return;
    }
    const QPointF mouse = m_desktop.mouseLocation();
    if (m_iconShowed) {
        // The strip runs along the whole height of the screen on the icon's side, so moving up or
        // down the edge does not hide the icon.
        const qreal x = m_isRight ? screen.right() - leaveStrip : screen.left();
        if (!SideBarGeometry::contains(QRectF(x, screen.top(), leaveStrip, screen.height()), mouse))
            hideIcon();
        return;
    }
    // Every display is tried, so an unpinned icon comes out on whichever one the pointer touches
    // at the icon's side.
    for (const QRectF &each : m_desktop.screenFrames()) {
        const qreal x = m_isRight ? each.right() - triggerStrip : each.left();
        if (SideBarGeometry::contains(QRectF(x, each.top(), triggerStrip, each.height()), mouse)) {
            showIcon(each, false);
            return;
        }
    }
}

void IconManager::updateHover()
{
    if (!switchOn())
        return;
    const QPointF mouse = m_desktop.mouseLocation();
    // The visible pill, centred in the panel; the transparent margin around it does not count as
    // the icon.
    const QRectF icon(m_mainFrame.center().x() - m_contentWidth / 2,
                      m_mainFrame.center().y() - contentHeight / 2, m_contentWidth, contentHeight);
    // Leaving the icon also ends the pin's hover, so the pin is not hovered without the icon.
    if (!m_iconShowed || !SideBarGeometry::contains(icon, mouse)) {
        setHover(false);
        setPinHover(false);
        return;
    }
    setHover(true);
    // The pin sits at the icon's inner top corner, away from the screen edge.
    const QRectF pin(m_isRight ? icon.left() - 2 : icon.right() - 14, icon.bottom() - 15, pinSize, pinSize);
    setPinHover(SideBarGeometry::contains(pin, mouse));
}

// --- Opening the side bar ------------------------------------------------------------------------------

void IconManager::toggleSideBar()
{
    // A side bar the user has nailed is not hidden by a tap; the call goes on to show it instead.
    if (m_orbel && m_orbel->orbelBarShowed.value() && !m_orbel->userNailed())
        m_orbel->hide(false);
    else
        showSideBar();
}

void IconManager::showSideBar()
{
    // Hidden right away rather than when the side bar reports itself shown, as that report goes
    // through the scheduler.
    if (m_panel)
        m_panel->setAlphaValue(0);
    const std::optional<QRectF> screen =
        SideBarGeometry::screenContaining(m_desktop.mouseLocation(), m_desktop.screenFrames(), 1);
    if (screen && m_orbel)
        m_orbel->show(*screen, m_isRight);
}

// A side bar that is not nailed is opened, or left as it is when already open. A nailed one
// flashes if the pointer is on its screen and otherwise moves to the pointer's screen.
void IconManager::presentSideBar()
{
    if (!m_orbel)
        return;
    if (!m_orbel->userNailed()) {
        if (!m_orbel->orbelBarShowed.value())
            toggleSideBar();
        return;
    }
    const QPointF mouse = m_desktop.mouseLocation();
    if (SideBarGeometry::contains(m_orbel->screenFrame(), mouse)) {
        m_orbel->flashPinned();
        return;
    }
    if (const std::optional<QRectF> screen =
            SideBarGeometry::screenContaining(mouse, m_desktop.screenFrames()))
        m_orbel->moveToScreen(*screen);
}

// --- The icon view's buttons and hot-key text ------------------------------------------------------------

void IconManager::tapIcon()
{
    // A drag that ends on the icon is no tap. The guard, shared with tapPin, also drops the second
    // click of a double click, which would close the side bar again.
    if (!m_iconWindowMoved && !m_disable) {
        m_disable = true;
        toggleSideBar();
        Analytics::log(GAEvent::smallbar_click);
        m_scheduler.schedule(guardMs, this, [this] { m_disable = false; });
    }
    // Reached even when the tap itself was ignored.
    if (m_links.isUpdateForced())
        m_links.shakeUpgradeWindow();
}

void IconManager::tapPin()
{
    if (m_iconWindowMoved || m_disable)
        return;
    m_disable = true;
    // Logged before the state is flipped: a pinned icon is about to be unpinned.
    Analytics::log(m_pined ? GAEvent::smallbar_unpin : GAEvent::smallbar_pin);
    setPined(!m_pined);
    m_scheduler.schedule(guardMs, this, [this] { m_disable = false; });
}

void IconManager::updateShortcut()
{
    const QString text = m_status.sidebarShortcutText().value_or(QString());
    if (text != m_shortcut) {
        m_shortcut = text;
        Q_EMIT stateChanged();
    }
    // Without a hot key the pill is as wide as it is high. A text 41.7 wide is cut to 41, to which
    // 6 and the height are added.
    const qreal width =
        text.isEmpty() ? contentHeight : std::trunc(shortcutTextWidth(text)) + 6 + contentHeight;
    if (width != m_contentWidth) {
        setContentWidth(width);
        // The distance past the edge depends on the width, so an icon already shown has to be
        // placed again.
        showOnMouseScreen(true);
    }
}

// --- State ---------------------------------------------------------------------------------------------

void IconManager::setContentWidth(qreal width)
{
    if (m_contentWidth == width)
        return;
    m_contentWidth = width;
    Q_EMIT stateChanged();
}

void IconManager::setPined(bool pined)
{
    const bool old = m_pined;
    m_pined = pined;
    savePinned(old);
}

void IconManager::savePinned(bool old)
{
    // Compares with the value before the assignment, so setting the same state writes nothing and
    // sends no signal.
    if (m_pined == old)
        return;
    m_settings.setValue(SettingsKeys::iconPined, m_pined);
    Q_EMIT stateChanged();
}

void IconManager::setOnRight(bool right)
{
    const bool changed = m_isRight != right;
    m_isRight = right;
    // Written even when the side is the same, so the first drop stores it although it may equal
    // the default.
    m_settings.setValue(SettingsKeys::iconIsRight, right);
    if (changed)
        Q_EMIT stateChanged();
}

void IconManager::setIconShowed(bool showed)
{
    if (m_iconShowed == showed)
        return;
    m_iconShowed = showed;
    Q_EMIT stateChanged();
}

void IconManager::setHover(bool hover)
{
    if (m_hover == hover)
        return;
    m_hover = hover;
    Q_EMIT stateChanged();
    // Hovered, the icon comes in front of other programs' windows, never over a panel of ours in its way
    // (the text toolbar): that panel is what the user is reading.
    const QRectF pill(m_mainFrame.center().x() - m_contentWidth / 2, m_mainFrame.center().y() - contentHeight / 2,
                      m_contentWidth, contentHeight);
    // Raised when the pointer enters, not when it leaves, and not while the side bar is shown or
    // the panel is the key window.
    if (hover && m_panel && !(m_orbel && m_orbel->orbelBarShowed.value()) && !m_panel->isKeyWindow() &&
        !m_desktop.ownPanelOver(pill))
        m_panel->orderFront();
}

void IconManager::setPinHover(bool pinHover)
{
    if (m_pinHover == pinHover)
        return;
    m_pinHover = pinHover;
    Q_EMIT stateChanged();
}

void IconManager::setIconAutoMove(bool autoMove)
{
    if (m_iconAutoMove == autoMove)
        return;
    m_iconAutoMove = autoMove;
    Q_EMIT stateChanged();
}

// While set, taps on the icon and the pin are ignored and the icon does not follow the pointer.
void IconManager::setIconWindowMoved(bool moved)
{
    if (m_iconWindowMoved == moved)
        return;
    m_iconWindowMoved = moved;
    Q_EMIT stateChanged();
}
