/*
 * Draws one list row by hand: background, label, check mark, then focus ring, each over the last.
 * The selection is fixed at construction, while the hover flag flips on enter and leave and asks
 * for a repaint.
 */
#include "Views/Settings/ShortCutCell.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

ShortCutCell::ShortCutCell(const QString &label, bool isSelected, QWidget *parent)
    : QAbstractButton(parent)
    , m_selected(isSelected)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(32);
    QFont font = this->font();
    font.setPixelSize(14);
    setFont(font);
}

QSize ShortCutCell::sizeHint() const
{
    // Left margin, label, gap, check mark and right margin: a label 100 wide gives 160. The check
    // mark's room is counted even when the row is not selected, so the width does not depend on
    // the choice.
    return QSize(16 + fontMetrics().horizontalAdvance(text()) + 12 + 16 + 16, 32);
}

void ShortCutCell::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ShortCutCell::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ShortCutCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), AppPalette::color(m_hover ? QStringLiteral("setting-ct-bg-hover")
                                                       : QStringLiteral("setting-ct-pop-bg")));
    painter.setPen(AppPalette::color(QStringLiteral("mac-black-white")));
    painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (m_selected) {
        const QPixmap check = NamedImage::pixmap(QStringLiteral("check"), QSize(16, 16), devicePixelRatioF());
        painter.drawPixmap(width() - 16 - 16, (height() - 16) / 2, check);
    }
    if (hasFocus()) {
        painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-main-default")), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the whole 1-wide line inside the widget; on the bare edge its
        // outer half would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}
