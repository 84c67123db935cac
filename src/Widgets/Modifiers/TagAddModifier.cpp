#include "Widgets/Modifiers/TagAddModifier.h"

#include "Widgets/Style/AppPalette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace {
// Room around the dot for the half of its outline that lies outside it.
constexpr int margin = 1;
} // namespace

TagAddModifier::TagAddModifier(QWidget *content, const TagType &type, bool available, QPointF offset,
                               bool showBorder)
    : QWidget(content)
    , m_content(content)
    , m_type(type)
    , m_available(available)
    , m_offset(offset)
    , m_showBorder(showBorder)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    content->installEventFilter(this);
    place();
    setVisible(available);
}

void TagAddModifier::setAvailable(bool available)
{
    if (m_available == available)
        return;
    m_available = available;
    setVisible(available);
    if (available)
        raise();
}

QFont TagAddModifier::textFont() const
{
    QFont f = font();
    f.setPixelSize(7);
    f.setBold(true);
    return f;
}

QRectF TagAddModifier::badgeRect(QSize content, const TagType &type, QPointF offset, qreal textWidth,
                                 Qt::LayoutDirection direction)
{
    const QSizeF size =
        type.isCircle() ? QSizeF(dotSize, dotSize) : QSizeF(textWidth + 2 * textPadding, textHeight);
    const QRectF logical(QPointF(content.width() - size.width(), 0), size);
    QRectF rect = direction == Qt::RightToLeft ? QRectF(QPointF(0, 0), size) : logical;
    if (type.isCircle())
        rect.translate(offset);
    return rect;
}

QRectF TagAddModifier::badgeRect() const
{
    return badgeRect(m_content->size(), m_type, m_offset,
                     QFontMetricsF(textFont()).horizontalAdvance(m_type.text()),
                     m_content->layoutDirection());
}

void TagAddModifier::place()
{
    setGeometry(badgeRect().toAlignedRect().adjusted(-margin, -margin, margin, margin));
    raise();
}

bool TagAddModifier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        place();
    return QWidget::eventFilter(watched, event);
}

void TagAddModifier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF badge = badgeRect().translated(-QPointF(pos()));
    const QColor red = AppPalette::color(QStringLiteral("systemRed"));
    if (m_type.isCircle()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(red);
        painter.drawEllipse(badge);
        QPen outline(
            AppPalette::color(m_showBorder ? QStringLiteral("mac-bg-light") : QStringLiteral("clear")), 1);
        outline.setCapStyle(Qt::FlatCap);
        outline.setJoinStyle(Qt::MiterJoin);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(badge, 8, 8);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(red);
    painter.drawRoundedRect(badge, 5, 5);
    painter.setPen(AppPalette::color(QStringLiteral("mac-main")));
    painter.setFont(textFont());
    painter.drawText(badge, Qt::AlignCenter, m_type.text());
}
