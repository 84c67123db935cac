#include "Widgets/Windows/CustomMenuWindow.h"

#include "Foundation/DelayScheduler.h"
#include "Foundation/NotificationCenter.h"
#include "Platform/MouseMonitor.h"
#include "Widgets/Modifiers/LocalMouseMonitor.h"

#include <QMouseEvent>

namespace {
constexpr MouseMonitor::EventMask releases = MouseMonitor::LeftMouseUp | MouseMonitor::RightMouseUp;

// Covers the parent window while the menu is open: takes its clicks and drags (the local monitor sees
// their releases) and the keyboard, so nothing under it reacts.
class Backdrop : public QWidget
{
public:
    explicit Backdrop(QWidget *host)
        : QWidget(host)
    {
        setFocusPolicy(Qt::ClickFocus);
        setGeometry(host->rect());
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
};
} // namespace

CustomMenuWindow::CustomMenuWindow(QWidget *parent)
    : CustomMenuWindow(parent, DelayScheduler::mainQueue(), LocalMouseMonitor::shared(), MouseMonitor::global())
{
}

CustomMenuWindow::CustomMenuWindow(QWidget *parent, DelayScheduler &scheduler, MouseMonitor &local,
                                   MouseMonitor &global)
    : KSPanel(parent, nullptr, Qt::WindowDoesNotAcceptFocus)
    , m_scheduler(scheduler)
    , m_local(local)
    , m_global(global)
{
}

CustomMenuWindow::~CustomMenuWindow()
{
    stopMonitoring();
}

void CustomMenuWindow::startMonitoring()
{
    stopMonitoring();
    // Each release comes from one of the two: the global monitor skips events over our own windows.
    const auto check = [self = QPointer<CustomMenuWindow>(this)](MouseMonitor::EventType, const QPointF &at) {
        if (self)
            self->checkOutsideClick(at);
    };
    m_localToken = m_local.subscribe(releases, check);
    m_globalToken = m_global.subscribe(releases, check);

    if (QWidget *host = parentWidget() ? parentWidget()->window() : nullptr) {
        auto *backdrop = new Backdrop(host);
        m_backdrop = backdrop;
        host->installEventFilter(this);
        backdrop->show();
        backdrop->raise();
        backdrop->setFocus(Qt::OtherFocusReason);
    }
    // Armed a moment later: the click that opened the menu does not close it.
    m_scheduler.schedule(armDelayMs, this, [this, generation = ++m_generation] {
        if (generation == m_generation && m_localToken)
            m_armed = true;
    });
}

void CustomMenuWindow::checkOutsideClick(const QPointF &screenPos)
{
    // The window's own rectangle too: while the window manager's frame is being settled the frame's can
    // read as a single point, and a click on the menu then counted as one outside it.
    const QPoint at = screenPos.toPoint();
    if (!m_armed || geometry().contains(at) || frameGeometry().contains(at))
        return;
    NotificationCenter::shared().post(closeWindowNotification, QVariant::fromValue<QObject *>(this));
}

void CustomMenuWindow::hideEvent(QHideEvent *event)
{
    stopMonitoring();
    KSPanel::hideEvent(event);
}

bool CustomMenuWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_backdrop && watched == m_backdrop->parentWidget())
        m_backdrop->setGeometry(m_backdrop->parentWidget()->rect());
    return KSPanel::eventFilter(watched, event);
}

void CustomMenuWindow::stopMonitoring()
{
    if (m_localToken)
        m_local.unsubscribe(m_localToken);
    if (m_globalToken)
        m_global.unsubscribe(m_globalToken);
    m_localToken = m_globalToken = 0;
    // A backdrop left behind would eat every click on the parent window.
    if (m_backdrop) {
        m_backdrop->parentWidget()->removeEventFilter(this);
        delete m_backdrop;
    }
    m_armed = false;
}
