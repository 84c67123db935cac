/*
 * Builds the side bar's windows with Qt and answers questions about screens, pointer and own
 * panels in y-up coordinates. placesWindows() decides the course: where it is true, the make
 * functions build a KSAnimationPanel, fill it with a view, tie its mask to the view's shape and
 * wrap it in a PanelWindow. Where it is false, only an ordinary side-bar window is made, and the
 * icon and pin functions return null. Content and size memory are read while the side bar is made,
 * so they have to be set before that.
 */
#include "Views/Sidebar/QtSideBarDesktop.h"

#include "Platform/DesktopSession.h"
#include "Platform/ScreenSpace.h"
#include "Views/Sidebar/CompositorPanelWindow.h"
#include "Views/Sidebar/OrbelIconView.h"
#include "Views/Sidebar/OrbelManager.h"
#include "Views/Sidebar/PanelWindow.h"
#include "Views/Sidebar/PinView.h"
#include "Views/Sidebar/SideBarHost.h"
#include "Widgets/Modifiers/LocalMouseMonitor.h"
#include "Widgets/Windows/KSAnimationPanel.h"
#include "Widgets/Windows/WindowBackgroundDrag.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int resizeMargin = 5;

// A translucent panel above other windows on every desktop, filled by `content`.
KSAnimationPanel *makePanel(const QString &identifier, const QString &title, Qt::WindowFlags extraFlags)
{
    auto *panel = new KSAnimationPanel(nullptr, nullptr, extraFlags);
    panel->setObjectName(identifier);
    panel->setWindowTitle(title);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setLevel(KSPanel::statusLevel);
    panel->setOnAllDesktops(true);
    return panel;
}

// The layout gives the content to the panel as a child and keeps it at the panel's full size.
void fill(QWidget *panel, QWidget *content)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}
} // namespace

QList<QRectF> QtSideBarDesktop::screenFrames() const
{
    const ScreenSpace space = ScreenSpace::primary();
    QList<QRectF> frames;
    for (const QScreen *screen : QGuiApplication::screens())
        frames.append(space.toYUp(QRectF(screen->geometry())));
    return frames;
}

QPointF QtSideBarDesktop::mouseLocation() const
{
    return ScreenSpace::primary().toYUp(QPointF(QCursor::pos()));
}

// Hidden and fully transparent panels do not count. The frame is converted to Qt's y-down space
// and rounded outwards, so a span from 10.5 to 30.5 is tested as 10 to 31.
bool QtSideBarDesktop::ownPanelOver(const QRectF &frame) const
{
    const QRect area = ScreenSpace::primary().toQt(frame).toAlignedRect();
    // These are the object names set by the make functions below; a name changed there must change
    // here too, or the side bar's own panels would count as being in the way.
    const QStringList sideBars{QStringLiteral("iconBar"), QStringLiteral("orbelBar"), QStringLiteral("pinWindow")};
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget *window) {
        // Panels only: the icon stays above ordinary windows, the program's main window among them.
        const Qt::WindowType type = window->windowType();
        return (type == Qt::Tool || type == Qt::ToolTip) && window->isVisible() && window->windowOpacity() > 0 &&
               !sideBars.contains(window->objectName()) && window->frameGeometry().intersects(area);
    });
}

bool QtSideBarDesktop::placesWindows() const
{
    return !DesktopSession::current().isWayland();
}

MouseMonitor &QtSideBarDesktop::globalMonitor()
{
    return MouseMonitor::global();
}

MouseMonitor &QtSideBarDesktop::localMonitor()
{
    return LocalMouseMonitor::shared();
}

// The frame is set last, when the content, the mask connection and the size limits are in place.
std::unique_ptr<SideBarWindow> QtSideBarDesktop::makeSideBarPanel(OrbelManager &manager, const QRectF &frame)
{
    if (!placesWindows())
        return makeOrdinarySideBar(manager, frame);
    KSAnimationPanel *panel = makePanel(
        QStringLiteral("orbelBar"), QCoreApplication::translate("QtSideBarDesktop", "Orbel side bar"), {});
    // Without a compositor the host gives its rounded outline as the shape, and the mask cuts the
    // corners that translucency would otherwise leave clear.
    auto *host = new SideBarHost(manager, !panel->compositorRunning());
    fill(panel, host);
    if (m_sideBarContent)
        host->setContent(m_sideBarContent(manager));
    // No mask is set at once here: the host reports its shape on each resize and on each change of
    // corners.
    QObject::connect(host, &SideBarHost::shapeChanged, panel,
                     [panel, host] { panel->setMask(host->shape()); });
    // Both limits are read again when the normal size changes; a new maximum alone does not reach
    // the panel.
    const auto followSizes = [panel, &manager] {
        panel->setMinimumSize(manager.nomalSize().toSize());
        panel->setMaximumSize(manager.maxSize().toSize());
    };
    followSizes();
    QObject::connect(&manager, &OrbelManager::nomalSizeChanged, panel, followSizes);

    auto window = std::make_unique<PanelWindow>(panel, true);
    auto *drag = new WindowBackgroundDrag(panel);
    drag->setResizeMargin(resizeMargin);
    QObject::connect(drag, &WindowBackgroundDrag::willMove, window.get(), &SideBarWindow::willMove);
    window->setFrame(frame, false);
    return window;
}

// The form for desktops where the compositor places windows: a plain window with no mask, no
// background drag and no stay-above level. It keeps the object name of the panel form.
std::unique_ptr<SideBarWindow> QtSideBarDesktop::makeOrdinarySideBar(OrbelManager &manager,
                                                                     const QRectF &frame)
{
    auto *panel = new QWidget(nullptr, Qt::Window);
    panel->setObjectName(QStringLiteral("orbelBar"));
    panel->setWindowTitle(QCoreApplication::translate("QtSideBarDesktop", "Orbel side bar"));
    auto *host = new SideBarHost(manager, false);
    fill(panel, host);
    if (m_sideBarContent)
        host->setContent(m_sideBarContent(manager));
    panel->setMinimumSize(manager.nomalSize().toSize());
    panel->setMaximumSize(manager.maxSize().toSize());
    // Only the minimum follows the manager here; the maximum stays as read above.
    QObject::connect(&manager, &OrbelManager::nomalSizeChanged, panel,
                     [panel, &manager] { panel->setMinimumSize(manager.nomalSize().toSize()); });
    // With no reader the size is an invalid QSize, which stands for nothing remembered.
    const QSize remembered = m_sizeMemory.read ? m_sizeMemory.read() : QSize();
    auto window = std::make_unique<CompositorPanelWindow>(panel, remembered);
    // Closing the window is passed to the manager as a hide, so the manager's state follows what
    // the user did.
    QObject::connect(window.get(), &CompositorPanelWindow::closeRequested, &manager,
                     [&manager] { manager.hide(true); });
    // An empty std::function would throw when called, hence the test. The connection keeps its own
    // copy, so a later setSizeMemory() does not change a window already made.
    if (m_sizeMemory.write)
        QObject::connect(window.get(), &CompositorPanelWindow::sizeChosen, window.get(), m_sizeMemory.write);
    window->setFrame(frame, false);
    return window;
}

// Returns null where the compositor places windows, so callers must allow for no icon panel.
std::unique_ptr<SideBarWindow> QtSideBarDesktop::makeIconPanel(IconManager &manager, const QRectF &frame)
{
    if (!placesWindows())
        return nullptr;
    KSAnimationPanel *panel =
        makePanel(QStringLiteral("iconBar"), QCoreApplication::translate("QtSideBarDesktop", "Orbel"),
                  Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    auto *view = new OrbelIconView(manager, !panel->compositorRunning());
    fill(panel, view);
    QObject::connect(view, &OrbelIconView::shapeChanged, panel,
                     [panel, view] { panel->setMask(view->shape()); });
    // Sets the shape the view has now; the connection above brings only later changes.
    panel->setMask(view->shape());

    auto window = std::make_unique<PanelWindow>(panel, false);
    // The drag is attached to the view, not to the panel as for the side bar, and no resize margin
    // is set here.
    auto *drag = new WindowBackgroundDrag(view);
    QObject::connect(drag, &WindowBackgroundDrag::willMove, window.get(), &SideBarWindow::willMove);
    window->setFrame(frame, false);
    return window;
}

// Null means there is no separate pin window, either on Wayland or without a compositor;
// PinViewModel::attachPinWindow() carries on without one. There is no drag helper: the model moves
// this window when the bar's frame changes.
std::unique_ptr<SideBarWindow> QtSideBarDesktop::makePinPanel(PinViewModel &model, const QRectF &frame)
{
    if (!placesWindows())
        return nullptr;
    KSAnimationPanel *panel =
        makePanel(QStringLiteral("pinWindow"), QCoreApplication::translate("QtSideBarDesktop", "Orbel pin"),
                  Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    // Whether a compositor runs is asked of the panel, so it has to be made first. It has no
    // parent and no wrapper yet, so it is deleted by hand.
    if (!panel->compositorRunning()) {
        delete panel;
        return nullptr;
    }
    auto *view = new PinView(model, true);
    fill(panel, view);
    QObject::connect(view, &PinView::shapeChanged, panel, [panel, view] { panel->setMask(view->shape()); });
    // PinView already sent shapeChanged() from its constructor, before the connection existed, so
    // the first mask is set by hand.
    panel->setMask(view->shape());

    auto window = std::make_unique<PanelWindow>(panel, false);
    window->setFrame(frame, false);
    return window;
}
