/*
 * Sizes and draws the rows of the quick action list: headers, dividers and, for other kinds, an
 * icon with a title. sizeHint() and paint() both branch on the kind the model gives, and their
 * heights belong together: each row is asked for one point taller than it is drawn. Icons are
 * rendered on first use and then taken from m_icons.
 */
#include "Views/QuickAsk/QuickActionDelegate.h"

#include "Models/QuickAsk/QuickActionListModel.h"
#include "Views/Prompts/KSPromptIcon.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/TemplateImage.h"

#include <QPainter>
#include <QPainterPath>

namespace {
using Kind = QuickActionListModel::Kind;

constexpr int kSectionInset = 8;
constexpr int kRowGap = 1;
constexpr int kIconSide = 16;

Kind kindOf(const QModelIndex &index)
{
    return Kind(index.data(QuickActionListModel::KindRole).toInt());
}
} // namespace

QuickActionDelegate::QuickActionDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

QSize QuickActionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    switch (kindOf(index)) {
    case Kind::header:
        // The gap is part of the row's height, and paint() trims it from the bottom again, so
        // contents centre in 38, not 39.
        return {option.rect.width(), 38 + kRowGap};
    case Kind::divider:
        return {option.rect.width(), 16 + kRowGap};
    default:
        return {option.rect.width(), 39 + kRowGap};
    }
}

QImage QuickActionDelegate::icon(const QModelIndex &index, qreal devicePixelRatio) const
{
    const QColor color = AppPalette::color(QStringLiteral("mac-text-header"));
    // Null when the row carries no prompt; the row then gets the ask action's icon.
    auto *prompt = dynamic_cast<AIPrompt *>(index.data(QuickActionListModel::PromptRole).value<QObject *>());
    // Colour and pixel ratio are in the key, so a theme change or another screen gets a fresh
    // image instead of a stale one. At ratio 2 a key reads like "#ask@2#ff112233".
    const QString key = (prompt ? prompt->uniqueId() : QStringLiteral("#ask")) + QLatin1Char('@') +
                        QString::number(devicePixelRatio) + color.name(QColor::HexArgb);
    auto found = m_icons.constFind(key);
    if (found != m_icons.cend())
        return *found;
    QImage image;
    if (prompt) {
        KSPromptIcon drawn(prompt, color);
        image = drawn.render(devicePixelRatio);
    } else {
        const QSize side(kIconSide, kIconSide);
        image = TemplateImage::tinted(
            NamedImage::pixmap(QuickActionListModel::askActionId, side, devicePixelRatio).toImage(), color,
            side, devicePixelRatio);
    }
    return *m_icons.insert(key, image);
}

void QuickActionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A row 300 wide and 40 high at 0 gives a band from x 8, 284 wide and 39 high.
    const QRect band = option.rect.adjusted(kSectionInset, 0, -kSectionInset, -kRowGap);
    switch (kindOf(index)) {
    case Kind::header: {
        QFont font = option.font;
        font.setPixelSize(14);
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(AppPalette::color(QStringLiteral("mac-text-subtitle")));
        painter->drawText(band.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data().toString());
        break;
    }
    case Kind::divider: {
        const int y = band.center().y();
        painter->fillRect(QRect(band.left() + 8, y, band.width() - 16, 1),
                          AppPalette::color(QStringLiteral("mac-bg-b1")));
        break;
    }
    default: {
        // Selection comes from the model's role, not from the view's option state, and its colour
        // wins when the row is hovered too.
        const bool selected = index.data(QuickActionListModel::SelectedRole).toBool();
        const bool hovered = index.row() == m_hoverRow;
        if (selected || hovered) {
            QPainterPath background;
            background.addRoundedRect(QRectF(band.adjusted(0, 0, -2, 0)), 8, 8);
            painter->fillPath(background, AppPalette::color(selected ? QStringLiteral("mac-main-stroke")
                                                                     : QStringLiteral("mac-select-2")));
        }
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QImage image = icon(index, ratio);
        // In a band 39 high the centre is 19, so the icon starts at 19 - 8 + 1 = 12, with 12
        // points above it and 11 below.
        const QRect iconRect(band.left() + 12, band.center().y() - kIconSide / 2 + 1, kIconSide, kIconSide);
        if (!image.isNull())
            painter->drawImage(iconRect, image);
        QFont font = option.font;
        font.setPixelSize(14);
        painter->setFont(font);
        painter->setPen(AppPalette::color(QStringLiteral("mac-text-header")));
        // QRect::right() is the last point inside, hence the + 1 before the gap of 8. With the
        // icon at 20 to 35, the text starts at 44 and runs to the band's right edge.
        const QRect text(iconRect.right() + 1 + 8, band.top(), band.right() - iconRect.right() - 8,
                         band.height());
        // The painter's metrics follow its current font, so the font must be set before the title
        // is elided.
        painter->drawText(
            text, Qt::AlignVCenter | Qt::AlignLeft,
            painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        break;
    }
    }
    // Pairs with save() above: the view goes on using this painter for other rows, so the cases
    // leave by break, not by return.
    painter->restore();
}
