/*
 * Paints a bot row from the roles of its model index and reports a fixed size for it. Painting
 * goes from back to front: highlight, icon, then the name in the width that is left. A running x
 * position carries the layout from the icon to the text.
 */
#include "Views/Bots/KSRobotRowDelegate.h"

#include "Views/Bots/KSRobotListItems.h"
#include "Models/Bots/KSRobotListViewModel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Points of the row's layout.
constexpr int leadingInset = 12;
constexpr int trailingInset = 6;
constexpr int spacing = 6;
constexpr int iconWidth = 14;
constexpr qreal cornerRadius = 8;
} // namespace

QFont KSRobotRowDelegate::nameFont()
{
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

void KSRobotRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The view uses one painter for many rows, so pen, font and render hint are put back at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    if (index.data(KSRobotListItems::HighlightedRole).toBool()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(row), cornerRadius, cornerRadius);
        painter->fillPath(shape, AppPalette::color(QStringLiteral("mac-bg-popup-4")));
    }
    int x = row.left() + leadingInset;
    const QString icon = index.data(KSRobotListItems::IconNameRole).toString();
    if (!icon.isEmpty()) {
        const QSize own = NamedImage::size(icon);
        if (!own.isEmpty()) {
            // Fits the icon into a column 14 wide without distorting it: 28 × 20 becomes 14 × 10.
            const QSize fitted = own.scaled(iconWidth, row.height(), Qt::KeepAspectRatio);
            const QPixmap image = NamedImage::pixmap(icon, fitted, painter->device()->devicePixelRatioF());
            painter->drawPixmap(QRect(QPoint(x, row.top() + (row.height() - fitted.height()) / 2), fitted),
                                image);
        }
        // Advances by the full column even if the image is narrower or has no size, so names line
        // up.
        x += iconWidth + spacing;
    }
    painter->setFont(nameFont());
    painter->setPen(AppPalette::color(QStringLiteral("mac-text-header")));
    // QRect::right() is the last pixel inside, hence the + 1. In a row 134 wide at 0 with an icon,
    // x is 32 and the width 133 - 6 - 32 + 1 = 96. A very narrow row gives 0, not a negative
    // width.
    const QRect text(x, row.top(), std::max(0, row.right() - trailingInset - x + 1), row.height());
    const QString name =
        painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    painter->restore();
}

QSize KSRobotRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {rowWidth, KSRobotListViewModel::rowHeight};
}
