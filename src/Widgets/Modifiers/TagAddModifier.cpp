/*
 * Keeps a small badge widget in step with the widget it marks. An event filter on the content
 * drives it: moves, resizes and direction changes lead to place(), shows and hides to
 * updateShown(), and a new parent to both. The static badgeRect() holds the geometry that both
 * place() and paintEvent() start from, so the frame and the drawing match.
 */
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
    // Beside its content, in the content's parent: a dot that overhangs the content's edge, as designed,
    // is not cut by it.
    : QWidget(content->parentWidget() ? content->parentWidget() : content)
    , m_content(content)
    , m_type(type)
    , m_available(available)
    , m_offset(offset)
    , m_showBorder(showBorder)
{
    // Clicks on the badge reach the widgets under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    content->installEventFilter(this);
    // As a sibling, the badge is not deleted along with its content, so it has to remove itself.
    connect(content, &QObject::destroyed, this, [this] {
        hide(); // never drawn for a content that is gone
        deleteLater();
    });
    place();
    updateShown();
}

void TagAddModifier::setAvailable(bool available)
{
    if (m_available == available)
        return;
    m_available = available;
    updateShown();
}

void TagAddModifier::updateShown()
{
    // isHidden() is the content's own state: hiding a shared ancestor leaves it false, and the
    // badge goes and returns with that ancestor. A badge inside its content needs no such test, as
    // it is hidden with it.
    const bool shown = m_available && (parentWidget() == m_content || !m_content->isHidden());
    setVisible(shown);
    if (shown)
        raise();
}

// Used both to measure and to paint the text, so the badge's width fits what is drawn.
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
    // For a content 40 wide, a dot starts at 40 - 9 = 31; an offset of (4, 0) moves it to 35, so
    // it reaches 4 past the edge. A text 12 wide gives a badge of 20 by 10 at x = 20.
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
    // Rounded outwards to whole pixels, then widened: a dot at (35, 0) sized 9 by 9 gets the frame
    // (34, -1) sized 11 by 11.
    QRect placed = badgeRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    // badgeRect() is relative to the content; a sibling's geometry is relative to the shared
    // parent.
    if (parentWidget() != m_content)
        placed.translate(m_content->pos());
    setGeometry(placed);
    raise();
}

bool TagAddModifier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::LayoutDirectionChange:
            place();
            break;
        case QEvent::Show:
        case QEvent::Hide:
            updateShown();
            break;
        case QEvent::ParentChange:
            // Given a parent, or put in another one, after the badge was made: the badge goes along.
            if (m_content->parentWidget() && parentWidget() != m_content->parentWidget()) {
                // setParent() hides the widget and leaves its position to be set again, hence both
                // calls after it.
                setParent(m_content->parentWidget());
                place();
                updateShown();
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TagAddModifier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // In its own frame, which place() set around the badge's rectangle.
    const QRectF inContent = badgeRect();
    // Subtracts the same rounded corner and margin as place(), so a dot at (35, 0) is drawn at (1,
    // 1) and any fraction of a pixel is kept.
    const QRectF badge =
        inContent.translated(-QPointF(inContent.toAlignedRect().topLeft() - QPoint(margin, margin)));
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
        // A radius of 8 is more than half the dot's side, 4.5, and Qt limits it to that, so the
        // outline is a circle.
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
