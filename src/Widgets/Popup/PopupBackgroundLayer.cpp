/*
 * Covers the host with a fading layer that either paints a colour or holds the caller's view. The
 * opacity effect is the one store of the current opacity: the fade animation writes it, and each
 * new fade starts from it. The layer filters the host's events to keep its own size equal to the
 * host's.
 */
#include "Widgets/Popup/PopupBackgroundLayer.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

PopupBackgroundLayer::PopupBackgroundLayer(QWidget *host, const QColor &color, QWidget *backgroundView,
                                           bool takesClicks)
    : QWidget(host)
    , m_color(backgroundView ? QColor(Qt::transparent) : color)
    , m_effect(new QGraphicsOpacityEffect(this))
    , m_fade(new QPropertyAnimation(m_effect, "opacity", this))
{
    setObjectName(QStringLiteral("popupBackgroundLayer"));
    // Decided once, at construction: with the attribute set, presses go to whatever lies beneath
    // and mousePressEvent is not reached.
    setAttribute(Qt::WA_TransparentForMouseEvents, !takesClicks);
    m_effect->setOpacity(0);
    setGraphicsEffect(m_effect);
    m_fade->setDuration(fadeDurationMs);
    m_fade->setEasingCurve(QEasingCurve::Linear);
    if (backgroundView) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(backgroundView);
    }
    setGeometry(host->rect());
    host->installEventFilter(this);
}

void PopupBackgroundLayer::fadeTo(double opacity)
{
    m_fade->stop();
    // Starting from the current opacity lets a fade reverse midway without a jump.
    m_fade->setStartValue(m_effect->opacity());
    m_fade->setEndValue(opacity);
    m_fade->start();
}

double PopupBackgroundLayer::opacity() const
{
    return m_effect->opacity();
}

bool PopupBackgroundLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void PopupBackgroundLayer::paintEvent(QPaintEvent *)
{
    if (m_color.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

void PopupBackgroundLayer::mousePressEvent(QMouseEvent *event)
{
    // An ignored press would propagate to the host.
    event->accept();
}
