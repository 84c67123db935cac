/*
 * Draws a cached pixmap at an angle driven by two animations. Showing the widget starts m_turn at
 * once or, with a delay set, runs m_delay first, whose end calls startTurning. Each step of m_turn
 * stores the angle and asks for a repaint; hiding stops both animations, and the next show begins
 * again.
 */
#include "Widgets/Images/LoadingView.h"

#include "Widgets/Style/NamedImage.h"

#include <QPainter>
#include <QVariantAnimation>

LoadingView::LoadingView(const QString &icon, QSize size, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_size(size)
    , m_turn(new QVariantAnimation(this))
    , m_delay(new QVariantAnimation(this))
{
    setFixedSize(size);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(1000);
    m_turn->setEasingCurve(QEasingCurve::Linear);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
    // Equal start and end values make this a pure timer: only its finished signal is used.
    m_delay->setStartValue(0.0);
    m_delay->setEndValue(0.0);
    connect(m_delay, &QVariantAnimation::finished, this, &LoadingView::startTurning);
}

void LoadingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_startDelay <= 0) {
        startTurning();
        return;
    }
    // While this is false, paintEvent draws at angle 0, whatever m_angle kept from an earlier
    // showing.
    m_loading = false;
    update();
    m_delay->setDuration(m_startDelay);
    m_delay->start();
}

void LoadingView::startTurning()
{
    m_loading = true;
    m_turn->start();
}

void LoadingView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Stopping the delay midway does not emit finished, so a spinner hidden while waiting does not
    // start turning unseen.
    m_delay->stop();
    m_turn->stop();
}

void LoadingView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull() || m_image.devicePixelRatio() != devicePixelRatioF())
        m_image = NamedImage::pixmap(m_icon, m_size, devicePixelRatioF());
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the widget's centre for the rotation, then back by half the image, so
    // the image turns about its own middle.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_loading ? m_angle : 0);
    painter.translate(-m_size.width() / 2.0, -m_size.height() / 2.0);
    painter.drawPixmap(QRect(QPoint(0, 0), m_size), m_image);
}
