/*
 * Positions a popover's panel and turns mouse events into close requests. show() sets up the
 * observers; the first size that is not empty leads through noteSize() to placeWindow(), which
 * also makes the panel visible. placeWindow() records the anchor's rectangle, and the mouse rules
 * later test the pointer against that record and the panel's current frame. Calculations use
 * coordinates with y upwards, so Qt positions are converted on the way in and the result on the
 * way out.
 */
#include "Widgets/Popover/KSPopContentModel.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "Platform/ScreenSpace.h"
#include "Widgets/Modifiers/LocalMouseMonitor.h"
#include "Widgets/Popover/KSPopContentView.h"
#include "Widgets/Popover/PopoverGeometry.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

KSPopContentModel::KSPopContentModel(QWidget *anchor, KSPopContentView *panel, const KSParameter &parameter)
    : QObject(panel)
    , m_nsView(anchor)
    , m_selfWindow(panel)
    , m_anchorWindow(anchor->window())
    , m_parameter(parameter)
{}

KSPopContentModel::~KSPopContentModel()
{
    // The handlers hold a plain pointer to this model, so both subscriptions must end with it. An
    // id of 0 means not subscribed, and m_global is set before m_globalMonitor, so it is valid
    // here.
    if (m_localMonitor)
        LocalMouseMonitor::shared().unsubscribe(m_localMonitor);
    if (m_globalMonitor)
        m_global->unsubscribe(m_globalMonitor);
}

MouseMonitor::EventMask KSPopContentModel::monitorMask(bool closeWhenOutsideWindowClick,
                                                       bool closeWhenOutsideArea)
{
    // With both flags set the mask holds the two button releases and the moves; with neither it is
    // empty, and show() then subscribes to nothing.
    MouseMonitor::EventMask mask;
    if (closeWhenOutsideWindowClick)
        mask |= MouseMonitor::LeftMouseUp | MouseMonitor::RightMouseUp;
    if (closeWhenOutsideArea)
        mask |= MouseMonitor::MouseMoved;
    return mask;
}

void KSPopContentModel::show()
{
    if (m_selfWindow) {
        m_selfWindow->installEventFilter(this);
        // The panel may have its size already, in which case no Resize event would come to start
        // the placement.
        noteSize(m_selfWindow->size());
    }
    // X11 does not move a transient window with its parent: place again when the parent moves.
    if (m_anchorWindow)
        m_anchorWindow->installEventFilter(this);

    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this, [this](const QString &name) {
        // Queued, so the placement runs after the code that posted has returned, and is dropped if
        // the model is destroyed before that.
        if (name == PopViewClose::pushViewFrame)
            QMetaObject::invokeMethod(this, &KSPopContentModel::placeWindow, Qt::QueuedConnection);
    });

    const MouseMonitor::EventMask mask =
        monitorMask(m_parameter.closeWhenOutsideWindowClick, m_parameter.closeWhenOutsideArea);
    // The panel is still placed and follows its anchor; it just has no mouse rule to close it.
    if (!mask)
        return;
    auto handler = [this](MouseMonitor::EventType type, const QPointF &pos) { onMouse(type, pos); };
    m_localMonitor = LocalMouseMonitor::shared().subscribe(mask, handler);
    m_global = &MouseMonitor::global();
    m_globalMonitor = m_global->subscribe(mask, handler);
}

bool KSPopContentModel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_selfWindow && event->type() == QEvent::Resize)
        noteSize(m_selfWindow->size());
    else if (watched == m_anchorWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeWindow();
    return QObject::eventFilter(watched, event);
}

void KSPopContentModel::noteSize(const QSize &size)
{
    // A zero size is the panel before its content is laid out; the same size is the placement's own.
    if (size.isEmpty() || size == m_selfSize)
        return;
    // Stored before placing: setGeometry() can send another Resize, which the test above then
    // stops instead of placing again without end.
    m_selfSize = size;
    placeWindow();
}

void KSPopContentModel::onMouse(MouseMonitor::EventType type, const QPointF &screenPos)
{
    const QPointF point = ScreenSpace::primary().toYUp(screenPos);
    // The mask asks only for moves and button releases, so whatever is not a move is a click.
    if (type == MouseMonitor::MouseMoved)
        handleMouseMoved(point);
    else
        handleOutsideClick(point);
}

QRectF KSPopContentModel::panelFrame() const
{
    // An empty rectangle once the panel is gone.
    return m_selfWindow ? ScreenSpace::primary().toYUp(QRectF(m_selfWindow->geometry())) : QRectF();
}

void KSPopContentModel::handleOutsideClick(const QPointF &point)
{
    // Tests against the anchor's rectangle from the last placement, so placeWindow() has to run
    // whenever the anchor moves.
    if (PopoverGeometry::isOutsideClick(point, m_loactionViewFrame, panelFrame(),
                                        m_parameter.inwardContraction))
        postClose();
}

void KSPopContentModel::handleMouseMoved(const QPointF &point)
{
    if (PopoverGeometry::hasLeftArea(point, m_parameter.alignment, m_loactionViewFrame, panelFrame(),
                                     m_parameter.space))
        postClose();
}

void KSPopContentModel::postClose()
{
    // Nothing is closed here: the KSPopViewModeifer objects hear the notification, and each
    // decides from these parameters whether it is meant.
    NotificationCenter::shared().post(PopViewClose::name, PopViewClose{m_parameter, true}.toVariant());
}

void KSPopContentModel::placeWindow()
{
    // Without a size there is nothing to align; noteSize() calls again when one is known.
    if (m_selfSize.isEmpty() || !m_nsView)
        return;
    const ScreenSpace space = ScreenSpace::primary();
    const QScreen *screen = m_anchorWindow ? m_anchorWindow->screen() : nullptr;
    // The area windows may use: a list near the screen's bottom stays above the desktop's panel.
    const QRectF screenFrame = screen ? space.toYUp(QRectF(screen->availableGeometry())) : QRectF();
    // Qt measures every widget exactly from its window's top-left, so the anchor's place on screen needs
    // no correction for how its window's content is laid out (isFliped has nothing to correct).
    const QRectF anchor(QPointF(m_nsView->mapToGlobal(QPoint())), QSizeF(m_nsView->size()));
    // Updated before the panel is looked at, so the mouse rules get the new rectangle in any case.
    m_loactionViewFrame = space.toYUp(anchor);

    // placeBeside() needs a screen area to work with; when the screen is unknown the area is empty
    // and popoverFrame() is used.
    const QRectF placed =
        screenFrame.isEmpty()
            ? PopoverGeometry::popoverFrame(m_parameter.alignment, m_parameter.secondAlignment, true,
                                            m_loactionViewFrame, m_parameter.space, m_selfSize,
                                            m_parameter.offset, screenFrame)
            : PopoverGeometry::placeBeside(m_parameter.alignment, m_parameter.secondAlignment,
                                           m_loactionViewFrame, m_parameter.space, m_selfSize,
                                           m_parameter.offset, screenFrame);
    if (!m_selfWindow)
        return;
    m_selfWindow->setGeometry(space.toQt(placed).toRect());
    if (!m_selfWindow->isVisible())
        m_selfWindow->show(); // the panel shows only once it is in place
}
