/*
 * Draws the pin button from a Look, whose lift, pinned and press values set the tilt, size, fading
 * and mark. The button runs no animation itself: a caller feeds setLook() with the values in
 * between, and each new one resizes and repaints the widget. Hovering is only reported by signal.
 */
#include "Views/Sidebar/PinButton.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {
// Degrees at full lift; negative turns counterclockwise in QPainter.
constexpr qreal tilt = -15;
constexpr QSizeF pinSize(13, 18);
constexpr QSizeF markSize(12, 3.5);
constexpr qreal hoverRadius = 8;

void drawImage(QPainter &painter, const QString &name, const QRectF &rect, qreal opacity, qreal scale)
{
    if (opacity <= 0)
        return;
    // Rendered for the largest size it is drawn at, so the doubled pin stays sharp.
    const qreal ratio = painter.device()->devicePixelRatioF() * scale;
    // The size is rounded to whole pixels, 12 by 3.5 becoming 12 by 4, and the drawing below fits
    // the image back into the exact rectangle.
    const QPixmap pixmap = NamedImage::pixmap(name, rect.size().toSize().expandedTo(QSize(1, 1)), ratio);
    painter.setOpacity(opacity);
    painter.drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
    // Reset because the following images share this painter.
    painter.setOpacity(1);
}
} // namespace

PinButton::PinButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("pin_sidebar"));
    setAccessibleName(tr("Pin sidebar"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(side, side);
}

QSize PinButton::sizeHint() const
{
    return {extent(m_look), extent(m_look)};
}

int PinButton::extent(const Look &look)
{
    const qreal angle = std::abs(tilt * look.lift) * std::numbers::pi / 180;
    const qreal scale = 1 + look.lift;
    // The upright square around a turned one measures side × (cos + sin). At lift 1 that is 2 ×
    // (0.966 + 0.259), about 2.45 times the side, so 20 would need 49; at lift 0 it is the side
    // itself.
    return int(std::ceil(side * scale * (std::cos(angle) + std::sin(angle))));
}

void PinButton::setLook(const Look &look)
{
    if (m_look == look)
        return;
    m_look = look;
    const int size = extent(look);
    setFixedSize(size, size);
    update();
}

void PinButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const qreal scale = 1 + m_look.lift;
    // With the origin in the middle, turning and scaling leave the centre in place.
    painter.translate(QRectF(rect()).center());
    painter.rotate(tilt * m_look.lift);
    painter.scale(scale, scale);
    const QRectF label(-side / 2.0, -side / 2.0, side, side);
    if (m_look.hoverBackground) {
        QPainterPath plate;
        plate.addRoundedRect(label, hoverRadius, hoverRadius);
        painter.fillPath(plate, AppPalette::color(QStringLiteral("mac-bg-hover")));
    }
    // The images stand on the bottom of a 13 by 18 stack centred in the label.
    const QRectF pin(-pinSize.width() / 2, -pinSize.height() / 2, pinSize.width(), pinSize.height());
    // The two images cross-fade: at pinned 0.25 the first is drawn at 0.75 and the second at 0.25.
    drawImage(painter, QStringLiteral("i1"), pin, 1 - m_look.pinned, scale);
    drawImage(painter, QStringLiteral("i2"), pin, m_look.pinned, scale);
    if (m_look.pinned > 0) {
        // The mark turns back against the tilt, doubles, drops 5, then halves and rises 2 when pressed.
        painter.translate(0, pin.bottom() - markSize.height() / 2);
        // The step written last acts on the image first, so the order matters. At lift 1 the
        // mark's centre lies at 7.25 + 5 = 12.25 below the middle; fully pressed, the drop is
        // halved too, giving 7.25 - 2 + 2.5 = 7.75, all before the outer scale.
        painter.translate(0, -2 * m_look.press);
        painter.scale(1 - 0.5 * m_look.press, 1 - 0.5 * m_look.press);
        painter.translate(0, 5 * m_look.lift);
        painter.scale(scale, scale);
        painter.rotate(-tilt * m_look.lift);
        // The mark is scaled twice, by up to 2 × 2 = 4, so its image is made for scale × 2, which
        // is enough for a lift up to 1.
        drawImage(painter, QStringLiteral("i3"),
                  QRectF(-markSize.width() / 2, -markSize.height() / 2, markSize.width(), markSize.height()),
                  m_look.pinned, scale * 2);
    }
}

void PinButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // The plate appears only when a Look with hoverBackground comes back through setLook().
    Q_EMIT hoverChanged(true);
}

void PinButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    Q_EMIT hoverChanged(false);
}
