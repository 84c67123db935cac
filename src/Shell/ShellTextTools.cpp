/*
 * Wires the toolbar for selected text to the desktop. The constructor fills two sets of callbacks,
 * a probe that reads the selection, clipboard and screen, and the surroundings that make windows
 * and report geometry, and builds the manager and its close menu from them. Input then reaches the
 * manager's detector by two routes: the global mouse monitor while another program is active, and
 * the application's event filter for this program's own windows. The monitor is subscribed only as
 * long as it is needed, and each token is kept so it can be undone. Positions are converted from
 * Qt's y-down to y-up coordinates on the way in.
 */
#include "Shell/ShellTextTools.h"

#include "App/AppContext.h"
#include "App/AppManager.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/TextTools/SelectScreenTextBarManage.h"
#include "Models/TextTools/TextBarCloseMenu.h"
#include "Platform/ClipboardSnapshot.h"
#include "Platform/MouseMonitor.h"
#include "Platform/ScreenSpace.h"
#include "Platform/TextRectangles.h"
#include "Platform/X11/X11SelectionProbe.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/PersistenceController.h"
#include "Views/TextTools/SelectScreenTextBarView.h"
#include "Views/TextTools/SelectScreenTextBarWindow.h"
#include "Views/TextTools/TextBarCloseMenuHandle.h"
#include "Views/TextTools/TextBarWindowHandle.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QWidget>

namespace {
// PRIMARY's owner has this long to answer; selections above the size are not taken.
constexpr int primaryTimeoutMs = 500;
// 1 << 20 is 1,048,576 bytes, one mebibyte.
constexpr int primaryMaxBytes = 1 << 20;

// One clock for the whole run, started at its first use, so the first reading is about 0 ms. Only
// the difference between two readings means anything: presses at 1200 and 1450 are 250 ms apart.
QElapsedTimer &monotonic()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

QPointF yUp(const QPointF &qt)
{
    return ScreenSpace::primary().toYUp(qt);
}

// The frames of the toolbar's popups that are on screen, by their identifiers (y-up).
QList<QRectF> popupFrames()
{
    // A popup that was closed may still exist as a hidden widget, so visibility is checked as well
    // as the name.
    QList<QRectF> frames;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const QString name = widget->objectName();
        if (widget->isVisible() && (name == QLatin1String(SelectScreenTextBarManage::showPromptWindowId) ||
                                    name == QLatin1String(SelectScreenTextBarWindow::closeMenuIdentifier)))
            frames.append(ScreenSpace::primary().toYUp(QRectF(widget->frameGeometry())));
    }
    return frames;
}
} // namespace

ShellTextTools::ShellTextTools(AppContext &context, PersistenceController *store, Ask ask, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_probe(std::make_unique<X11SelectionProbe>())
{
    // The lambdas below keep this raw pointer and go into the manager, so m_probe has to live as
    // long as the manager may call them.
    X11SelectionProbe *probe = m_probe.get();
    MouseSelectedText::Probe detectorProbe;
    detectorProbe.cursorIsText = &X11SelectionProbe::cursorIsText;
    detectorProbe.primaryOwnedUnderPointer = &X11SelectionProbe::primaryOwnedUnderPointer;
    detectorProbe.windowClass = &X11SelectionProbe::windowClassUnderPointer;
    detectorProbe.primaryClaims = [probe] { return probe->primaryClaims(); };
    detectorProbe.readPrimary = [] {
        return X11SelectionProbe::readPrimary(primaryTimeoutMs, primaryMaxBytes);
    };
    detectorProbe.capture = [](const QPointF &centre, int side) {
        // The centre comes in y-up and the capture wants Qt's coordinates. Half the side is an
        // integer division: for a Qt centre of (100.4, 50.6) and a side of 21, the square starts
        // at (90, 41) and pixel (100, 51) is its exact middle.
        const QPointF qt = ScreenSpace::primary().toQt(centre);
        const QImage image = X11SelectionProbe::capture(
            QRect(qRound(qt.x()) - side / 2, qRound(qt.y()) - side / 2, side, side));
        // This constructor copies the bytes, so the result stays valid after the image is gone. An
        // empty image gives an empty array.
        return QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    };
    // toAlignedRect() grows the area outward to whole pixels, so text at its edge is not cut: x
    // from 10.2 to 15.2 becomes 10 to 16.
    detectorProbe.textInArea = [](const QRectF &area) {
        return !TextRectangles::find(
                    X11SelectionProbe::capture(ScreenSpace::primary().toQt(area).toAlignedRect()))
                    .isEmpty();
    };
    detectorProbe.modifierHeld = [probe] { return probe->modifierHeld(); };
    detectorProbe.postCopy = [probe] { probe->postCopy(); };
    // The snapshot is taken now and lives inside the returned function; calling that function puts
    // the old contents back.
    detectorProbe.saveClipboard = [] {
        const ClipboardSnapshot snapshot = ClipboardSnapshot::take();
        return std::function<void()>([snapshot] { snapshot.restore(); });
    };
    detectorProbe.clipboardText = &ClipboardSnapshot::text;

    SelectScreenTextBarManage::Surroundings surroundings;
    // The store may be null or go away before a toolbar is made; the window is then built without
    // a user.
    QPointer<PersistenceController> controller(store);
    // Reads m_manager and m_closeMenu when it is called, not now, as neither exists yet. A window
    // must therefore not be made before both are set further down.
    surroundings.makeWindow = [this, controller]() -> std::unique_ptr<TextBarWindow> {
        TextBarContent content;
        content.manager = m_manager.get();
        content.closeMenu = m_closeMenu.get();
        content.environment.showChatWindow = [](const QString &text, const QObject *window) {
            if (AppManager *app = AppManager::shared())
                app->showChatWindow(text, window);
        };
        // The text alone, as plain text: the other types of the clipboard go.
        content.environment.copy = [](const QString &text) {
            // The clipboard takes ownership of the data object, so it is not deleted here.
            auto *data = new QMimeData;
            data->setText(text);
            QGuiApplication::clipboard()->setMimeData(data);
        };
        content.settings = &m_context.defaults().localStorage();
        return makeSelectScreenTextBarWindow(controller ? controller->currentUser() : nullptr, content);
    };
    surroundings.hideCloseMenu = [this] {
        // The close menu is made after the manager that holds this callback, hence the null check.
        if (m_closeMenu && m_closeMenu->isShowing())
            m_closeMenu->hide();
    };
    surroundings.pointer = [] { return yUp(QCursor::pos()); };
    surroundings.availableAreas = [] {
        QList<QRectF> areas;
        for (const QScreen *screen : QGuiApplication::screens())
            areas.append(ScreenSpace::primary().toYUp(QRectF(screen->availableGeometry())));
        return areas;
    };
    surroundings.popupFrames = &popupFrames;
    surroundings.ask = std::move(ask);

    m_manager = std::make_unique<SelectScreenTextBarManage>(
        context, store ? store->viewContext() : nullptr, std::move(detectorProbe), std::move(surroundings));
    TextBarCloseMenu::Surroundings menuSurroundings;
    menuSurroundings.findMenu = &TextBarCloseMenuHandle::find;
    menuSurroundings.pointer = [] { return yUp(QCursor::pos()); };
    menuSurroundings.screens = [] {
        QList<TextBarCloseMenu::Screen> screens;
        // Each screen is given twice: its whole frame, and the part left free by panels and docks.
        for (const QScreen *screen : QGuiApplication::screens())
            screens.append({ScreenSpace::primary().toYUp(QRectF(screen->geometry())),
                            ScreenSpace::primary().toYUp(QRectF(screen->availableGeometry()))});
        return screens;
    };
    m_closeMenu = std::make_unique<TextBarCloseMenu>(*m_manager, context, std::move(menuSurroundings));
    MouseSelectedText &detector = m_manager->selectedTextObj();
    // Uses the desktop's own double-click time, to go with the press times handed to
    // leftMouseDown().
    detector.setDoubleClickInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    connect(probe, &X11SelectionProbe::primaryClaimed, &detector, &MouseSelectedText::primaryClaimed);
    // The filter sees the events of the whole application and dereferences m_manager, so it is
    // installed only once the manager exists.
    qApp->installEventFilter(this);
    // Comes after the close menu is made, since a toolbar window is given a pointer to it.
    m_manager->start();
    m_context.textToolEnabled.subscribe(this, [this](bool) { followAvailability(); });
    m_context.loginState.subscribe(this, [this](AppLoginState) { followAvailability(); });
    detector.selectedText.subscribe(this, [this](const std::optional<QString> &) { followToolbar(); });
}

ShellTextTools::~ShellTextTools()
{
    // The destructor's body runs before the members are destroyed, so the monitor's callbacks,
    // which reach into the manager, are gone before the manager is.
    MouseMonitor::global().unsubscribe(m_eventsToken);
    MouseMonitor::global().unsubscribe(m_motionToken);
}

// Subscribes to or leaves the global events as the detector becomes available or not. Two sources
// call this, the tool's switch and the login state, and a call that changes nothing returns early.
// Without that check a second subscription would overwrite the first token, and the first could no
// longer be undone.
void ShellTextTools::followAvailability()
{
    const bool available = m_manager->selectedTextObj().available();
    if (available == m_available)
        return;
    m_available = available;
    MouseMonitor &monitor = MouseMonitor::global();
    if (!available) {
        monitor.unsubscribe(m_eventsToken);
        m_eventsToken = 0;
        return;
    }
    MouseSelectedText &detector = m_manager->selectedTextObj();
    m_eventsToken =
        monitor.subscribe(MouseMonitor::LeftMouseDown | MouseMonitor::LeftMouseUp | MouseMonitor::KeyDown |
                              MouseMonitor::CopyKeyDown | MouseMonitor::ScrollWheel,
                          [&detector](MouseMonitor::EventType type, const QPointF &pos) {
                              // While the program itself is active, its own windows get the events
                              // (eventFilter).
                              if (QGuiApplication::applicationState() == Qt::ApplicationActive)
                                  return;
                              // Only a press carries a time. Both key events end in keyDown(),
                              // whose argument is true for the copy combination alone.
                              switch (type) {
                              case MouseMonitor::LeftMouseDown:
                                  detector.leftMouseDown(yUp(pos), monotonic().elapsed());
                                  break;
                              case MouseMonitor::LeftMouseUp:
                                  detector.leftMouseUp(yUp(pos));
                                  break;
                              case MouseMonitor::KeyDown:
                              case MouseMonitor::CopyKeyDown:
                                  detector.keyDown(type == MouseMonitor::CopyKeyDown);
                                  break;
                              case MouseMonitor::ScrollWheel:
                                  detector.scrolled();
                                  break;
                              default:
                                  break;
                              }
                          });
}

// Watches pointer motion only while a toolbar window exists, so that movement costs nothing the
// rest of the time. The token doubles as the flag: 0 means not subscribed, so a change of the
// selected text with the toolbar still up does not subscribe again.
void ShellTextTools::followToolbar()
{
    const bool shown = m_manager->window() != nullptr;
    MouseMonitor &monitor = MouseMonitor::global();
    if (shown && !m_motionToken) {
        m_motionToken =
            monitor.subscribe(MouseMonitor::MouseMoved, [this](MouseMonitor::EventType, const QPointF &) {
                m_manager->pointerMoved();
            });
    } else if (!shown && m_motionToken) {
        monitor.unsubscribe(m_motionToken);
        m_motionToken = 0;
    }
}

// Tells the manager about input in the program's own windows, which the global monitor's callback
// skips while the program is active.
bool ShellTextTools::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // Each event reaches the window and then each widget on its way: count it once, at the window.
        if (watched->isWindowType())
            m_manager->selectedTextObj().ownWindowEvent();
        break;
    case QEvent::MouseMove:
        // Motion matters only with a toolbar up, the same condition as in followToolbar().
        if (watched->isWindowType() && m_manager->window())
            m_manager->pointerMoved();
        break;
    default:
        break;
    }
    // The filter only watches: false lets each event go on to its receiver.
    return false;
}
