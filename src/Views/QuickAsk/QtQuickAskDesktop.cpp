#include "Views/QuickAsk/QtQuickAskDesktop.h"

#include "Foundation/ScreenSpaces.h"
#include "Platform/DesktopSession.h"
#include "Platform/GlobalHotKeys.h"
#include "Platform/MouseMonitor.h"
#include "Platform/ScreenSpace.h"
#include "Views/QuickAsk/FastSmartSearchWindow.h"
#include "Widgets/Windows/KSKeyPanel.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// How long, and how many times, a placed panel is moved back from the window manager's own placement.
constexpr int placeHoldMs = 500;
constexpr int maxPlaceHolds = 3;
// The desktop hands the focused window the selection's offer with the focus, in the same burst of events:
// read a moment after the focus, once that burst is handled.
constexpr int selectionReadDelayMs = 50;

quint32 keyCodeOf(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return QuickAskDesktop::keyUpArrow;
    case Qt::Key_Down:
        return QuickAskDesktop::keyDownArrow;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QuickAskDesktop::keyReturn;
    case Qt::Key_Escape:
        return QuickAskDesktop::keyEscape;
    default:
        return 0;
    }
}
} // namespace

QtQuickAskDesktop::QtQuickAskDesktop(ScreenSpaces *spaces, QObject *parent, WindowState *windowState)
    : QuickAskDesktop(parent)
    , m_spaces(spaces)
    , m_windowState(windowState)
{}

QtQuickAskDesktop::~QtQuickAskDesktop()
{
    if (m_mouseToken)
        MouseMonitor::global().unsubscribe(m_mouseToken);
    removeLocalMonitor();
    delete m_panel;
}

QList<QuickAskPlacement::Screen> QtQuickAskDesktop::screens() const
{
    const ScreenSpace space = ScreenSpace::primary();
    QList<QuickAskPlacement::Screen> result;
    for (const QScreen *screen : QGuiApplication::screens())
        result.append(
            {space.toYUp(QRectF(screen->geometry())), space.toYUp(QRectF(screen->availableGeometry()))});
    return result;
}

QPointF QtQuickAskDesktop::mouseLocation() const
{
    return ScreenSpace::primary().toYUp(QPointF(QCursor::pos()));
}

bool QtQuickAskDesktop::hasPanel() const
{
    return m_panel;
}

void QtQuickAskDesktop::makePanel()
{
    if (m_panel)
        return;
    QWidget *root = m_content ? m_content() : new QWidget;
    m_panel = FastSmartSearchWindow::make(root, m_windowState);
    m_panel->installEventFilter(this);
    // Laid out now, so that the first placement knows the panel's size.
    m_panel->adjustSize();
}

bool QtQuickAskDesktop::panelVisible() const
{
    return m_panel && m_panel->isVisible();
}

bool QtQuickAskDesktop::panelIsKey() const
{
    return m_panel && QGuiApplication::focusWindow() == m_panel->windowHandle();
}

void QtQuickAskDesktop::showPanel(quint32 userTime)
{
    m_keyTime = userTime;
    m_wantsKey = true;
    if (m_panel) {
        if (!m_panel->isVisible()) {
            m_awaitingPaint = true;
            m_placeHolds = maxPlaceHolds; // only a placement made for this show is held
        }
        m_panel->makeKeyAndOrderFront(userTime);
    }
}

void QtQuickAskDesktop::closePanel()
{
    m_wantsKey = false;
    if (m_panel)
        m_panel->orderOut();
}

QRectF QtQuickAskDesktop::panelFrame() const
{
    if (!m_panel)
        return {};
    return ScreenSpace::primary().toYUp(QRectF(m_panel->geometry()));
}

void QtQuickAskDesktop::setPanelFrame(const QRectF &frame)
{
    if (!m_panel)
        return;
    m_placedAt = ScreenSpace::primary().toQt(frame).topLeft().toPoint();
    m_holdPlace.setRemainingTime(placeHoldMs);
    m_placeHolds = 0;
    m_panel->move(m_placedAt);
}

void QtQuickAskDesktop::setPanelAlpha(qreal alpha)
{
    if (!m_panel)
        return;
    const bool shownAgain = alpha > 0 && m_panel->alphaValue() <= 0;
    if (shownAgain)
        m_awaitingPaint = true; // mapped again (see eventFilter)
    m_panel->setAlphaValue(alpha);
    // Without a compositor a transparent panel is unmapped: shown again, it takes the keyboard again. Qt may
    // still hold it for the focus window then (the unmap's focus-out comes later), so that is not asked.
    if (alpha > 0 && m_wantsKey && m_panel->isVisible() && (shownAgain || !panelIsKey()))
        m_panel->makeKeyAndOrderFront(m_keyTime);
}

QObject *QtQuickAskDesktop::panelWindow() const
{
    return m_panel;
}

bool QtQuickAskDesktop::registerHotKey(const HotKeyChord &chord)
{
    m_hotKey.reset();
    GlobalHotKeys::Refusal refusal = GlobalHotKeys::Refusal::none;
    QPointer<QtQuickAskDesktop> self(this);
    m_hotKey = GlobalHotKeys::global().registerHotKey(chord, {}, &refusal, [self] {
        if (self)
            Q_EMIT self->hotKeyReleased(GlobalHotKeys::global().eventTime());
    }, QStringLiteral("quick-ask"));
    if (!m_hotKey)
        report(chord, int(refusal));
    return bool(m_hotKey);
}

void QtQuickAskDesktop::dropHotKey()
{
    m_hotKey.reset();
}

void QtQuickAskDesktop::report(const HotKeyChord &chord, int refusal)
{
    QString why;
    switch (GlobalHotKeys::Refusal(refusal)) {
    case GlobalHotKeys::Refusal::taken:
        why = tr("The quick-ask shortcut %1 is used by another program. Free it in your desktop's keyboard "
                 "settings to open the quick-ask panel with it.");
        break;
    case GlobalHotKeys::Refusal::unsupported:
    case GlobalHotKeys::Refusal::noKey:
        why = tr("The quick-ask shortcut %1 cannot be used on this desktop.");
        break;
    case GlobalHotKeys::Refusal::noDisplay:
        // Not on X11: there is no global hot key to offer.
    case GlobalHotKeys::Refusal::none:
        return;
    }
    if (m_report)
        m_report(why.arg(chord.text));
}

void QtQuickAskDesktop::installLocalMonitor(LocalHandler handler)
{
    if (!m_local)
        qApp->installEventFilter(this);
    m_local = std::move(handler);
}

void QtQuickAskDesktop::removeLocalMonitor()
{
    if (m_local && qApp)
        qApp->removeEventFilter(this);
    m_local = nullptr;
}

void QtQuickAskDesktop::startWatching()
{
    if (m_watching)
        return;
    m_watching = true;
    QPointer<QtQuickAskDesktop> self(this);
    // Positions only; nothing of it is logged.
    m_mouseToken = MouseMonitor::global().subscribe(MouseMonitor::LeftMouseUp | MouseMonitor::RightMouseUp,
                                                    [self](MouseMonitor::EventType, const QPointF &at) {
                                                        if (self)
                                                            Q_EMIT self->mouseUpElsewhere(
                                                                ScreenSpace::primary().toYUp(at));
                                                    });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
        if (!window)
            Q_EMIT focusChanged(Focus::none);
        else if (m_panel && window == m_panel->windowHandle()) {
            Q_EMIT focusChanged(Focus::panel);
            if (DesktopSession::current().isWayland())
                QTimer::singleShot(selectionReadDelayMs, this, &QtQuickAskDesktop::offerSelection);
        }
        else
            Q_EMIT focusChanged(Focus::otherOwnWindow);
    });
    if (m_spaces)
        connect(m_spaces, &ScreenSpaces::desktopChanged, this, &QuickAskDesktop::desktopChanged);
}

void QtQuickAskDesktop::offerSelection()
{
    if (!m_panel || QGuiApplication::focusWindow() != m_panel->windowHandle())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return;
    // Text selected in our own windows is no other program's.
    Q_EMIT selectionOffered(clipboard->ownsSelection() ? QString() : clipboard->text(QClipboard::Selection));
}

bool QtQuickAskDesktop::eventFilter(QObject *watched, QEvent *event)
{
    if (m_panel && watched == m_panel.data()) {
        // A panel mapped (again: without a compositor a transparent panel is unmapped) is placed by the
        // window manager too, at times after our own move: it goes back where it was put, a few times at
        // most, so a window manager that insists (or the user dragging it) wins. On a busy machine the
        // window manager's placement can come long after our move, but always before the panel's first
        // paint: the hold lasts until then, and a moment more.
        if (event->type() == QEvent::Paint && m_awaitingPaint) {
            m_awaitingPaint = false;
            m_holdPlace.setRemainingTime(placeHoldMs);
        }
        if (event->type() == QEvent::Move && (m_awaitingPaint || !m_holdPlace.hasExpired()) &&
            m_placeHolds < maxPlaceHolds && m_panel->pos() != m_placedAt) {
            ++m_placeHolds;
            m_panel->move(m_placedAt);
        }
        // Seen by both filters while the local monitor is on: a size is announced once.
        if (event->type() == QEvent::Resize && m_panel->size() != m_announcedSize) {
            m_announcedSize = m_panel->size();
            Q_EMIT panelResized();
        }
        return false;
    }
    // The local monitor: the panel's window sees its events before any of its views.
    if (!m_local || !m_panel || watched != m_panel->windowHandle())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return m_local(LocalEvent::keyDown, keyCodeOf(static_cast<QKeyEvent *>(event)->key()));
    case QEvent::Wheel:
        return m_local(LocalEvent::scrollWheel, 0);
    case QEvent::MouseMove:
        return m_local(LocalEvent::mouseMoved, 0);
    default:
        return false;
    }
}
