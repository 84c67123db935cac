/*
 * Watches every event of the application through one filter and keeps at most one current ring, a
 * separate widget laid over the focused control. Key presses and clicks set whether the user is on
 * the keyboard; a focus-in event then either shows a ring or removes the old one. While a ring is
 * up, moves and resizes of the control or the containers between place it again, and losing focus
 * or being hidden takes it away.
 */
#include "Widgets/Style/FocusRing.h"

#include "Widgets/Style/AppPalette.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {
// Set by the first install and cleared when the application destroys the filter, so a later
// application can install again.
FocusRing *installed = nullptr;

class RingView : public QWidget
{
public:
    explicit RingView(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Read at each paint: a change of look repaints the ring in the new colour.
        painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-main-default")), 2));
        painter.setBrush(Qt::NoBrush);
        // The 2-pixel stroke is centred 1 pixel inside the edge, so it fills the outer 2 pixels;
        // with an outset of 3, 1 pixel stays free next to the control.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }
};

constexpr const char *ownRingProperty = "drawsItsOwnFocusRing";

bool byKeyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

QRect ringRect(const QWidget *target, const QWidget *in)
{
    const int outset = FocusRing::outset;
    // A 100 by 30 control at (10, 10) gives a ring of 106 by 36 at (7, 7).
    return QRect(target->mapTo(in, QPoint(0, 0)), target->size()).adjusted(-outset, -outset, outset, outset);
}

bool isScrollViewport(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// The ring lies in the nearest container with room for it, so a control flush with its container's edge
// keeps its whole ring; never beyond its window or the scrolled view it lies in, which cut it as they cut
// the control.
QWidget *ringParent(QWidget *target)
{
    // The target must not be a window, which the focus-in case checks, so it has a parent; the
    // climb ends at the window at the latest.
    QWidget *parent = target->parentWidget();
    while (!parent->isWindow() && !isScrollViewport(parent) &&
           !parent->rect().contains(ringRect(target, parent)))
        parent = parent->parentWidget();
    return parent;
}
} // namespace

FocusRing::FocusRing(QObject *parent)
    : QObject(parent)
{}

void FocusRing::install(QApplication *app)
{
    if (installed)
        return;
    installed = new FocusRing(app);
    connect(installed, &QObject::destroyed, [] { installed = nullptr; });
    app->installEventFilter(installed);
}

void FocusRing::drawnByControl(QWidget *control)
{
    control->setProperty(ownRingProperty, true);
}

QWidget *FocusRing::shownRing()
{
    return installed && installed->m_ring && installed->m_ring->isVisible() ? installed->m_ring.data()
                                                                            : nullptr;
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto *widget = qobject_cast<QWidget *>(watched)) {
            if (m_onKeyboard && byKeyboard(static_cast<QFocusEvent *>(event)->reason()) &&
                !widget->isWindow() && !widget->property(ownRingProperty).toBool())
                showAround(widget);
            else
                hide();
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_target)
            hide();
        break;
    case QEvent::KeyPress:
        // An application filter runs before the receiver sees the key, so this is already set when
        // Tab moves the focus.
        m_onKeyboard = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        m_onKeyboard = false;
        break;
    // The ring's own moves and resizes fail the test below, since it is no ancestor of the
    // control, so placing it does not loop.
    case QEvent::Move:
    case QEvent::Resize:
        // The control, or a container between it and the ring's, moved it.
        if (m_target && m_ring && watched->isWidgetType() &&
            (watched == m_target || (m_ring->parentWidget()->isAncestorOf(static_cast<QWidget *>(watched)) &&
                                     static_cast<QWidget *>(watched)->isAncestorOf(m_target))))
            place();
        break;
    case QEvent::Hide:
        if (watched == m_target)
            hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusRing::showAround(QWidget *target)
{
    hide();
    m_target = target;
    // The ring lies around the control, over its neighbours.
    m_ring = new RingView(ringParent(target));
    // Placed before it is shown, so it never appears at a default position.
    place();
    m_ring->show();
}

void FocusRing::hide()
{
    m_target = nullptr;
    // Deletion waits for the event loop, as this runs inside event delivery; the pointer is
    // cleared at once, so the old ring no longer counts as shown.
    if (m_ring)
        m_ring->deleteLater();
    m_ring = nullptr;
}

void FocusRing::place()
{
    if (!m_target || !m_ring)
        return;
    m_ring->setGeometry(ringRect(m_target, m_ring->parentWidget()));
    m_ring->raise();
}
