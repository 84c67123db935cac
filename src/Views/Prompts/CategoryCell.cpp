/*
 * Draws a clickable capsule that takes its size from its text and paints itself without a style
 * sheet. A click does not select it: the owner calls setSelected(), which stores the flag and asks
 * for a repaint.
 */
#include "Views/Prompts/CategoryCell.h"

#include "Widgets/Style/AppPalette.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int insetTop = 4;
constexpr int insetBottom = 4;
constexpr int insetSide = 12;
} // namespace

CategoryCell::CategoryCell(const QString &cateTxt, QWidget *parent)
    : QAbstractButton(parent)
    , m_cateTxt(cateTxt)
{
    QFont font;
    font.setPixelSize(12);
    setFont(font);
    setText(cateTxt);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Fixed both ways, so a layout gives the chip exactly its sizeHint().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CategoryCell::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize CategoryCell::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A name 40 wide in a font 15 high gives 40 + 24 = 64 by 15 + 8 = 23.
    return QSize(metrics.horizontalAdvance(m_cateTxt) + 2 * insetSide,
                 metrics.height() + insetTop + insetBottom);
}

void CategoryCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn in by half a pixel, so the outline of 1 lies wholly inside the widget; on the edge
    // itself half of it would be cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    painter.setPen(m_selected ? QPen(AppPalette::color(QStringLiteral("mac-premium")), 1) : Qt::NoPen);
    painter.setBrush(AppPalette::color(QStringLiteral("mac-tag")));
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(
        AppPalette::color(m_selected ? QStringLiteral("mac-premium") : QStringLiteral("mac-text-subtitle")));
    painter.drawText(rect(), Qt::AlignCenter, m_cateTxt);
}
