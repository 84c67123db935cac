/*
 * Paints one picker row: background, icon, title, and at the trailing edge a chevron and a pin.
 * The view model decides the row's colour and pin image, and the item model turns an index into
 * its prompt. Icons are rendered once and cached until clearIcons(). The view also calls pinRect()
 * for its hit test, so the pin's place is computed there alone.
 */
#include "Views/Prompts/PromptCellDelegate.h"

#include "Models/Prompts/OrbelBarPromptViewModel.h"
#include "Views/Prompts/KSPromptIcon.h"
#include "Views/Prompts/PromptListItems.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int spacing = 6;
constexpr int accessorySpacing = 4;
constexpr int iconSide = 16;
constexpr int chevronSide = 12;
constexpr qreal cornerRadius = 8;

// A name that yields no image draws nothing, but the caller has already set its space aside.
void drawImage(QPainter *painter, const QString &name, const QRect &frame)
{
    const QPixmap image = NamedImage::pixmap(name, frame.size(), painter->device()->devicePixelRatioF());
    if (!image.isNull())
        painter->drawPixmap(frame, image);
}
} // namespace

PromptCellDelegate::PromptCellDelegate(OrbelBarPromptViewModel &model, PromptListItems &items,
                                       QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_items(items)
{}

QFont PromptCellDelegate::titleFont()
{
    QFont font;
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    return font;
}

// Takes the whole row and removes both insets itself. QRect::right() is the last pixel inside,
// hence the + 1 to get the edge. A chevron moves the pin 12 + 4 = 16 further left.
QRect PromptCellDelegate::pinRect(const QRect &row, bool hasChevron)
{
    int right = row.right() - outerInset - innerInset + 1;
    if (hasChevron)
        right -= chevronSide + accessorySpacing;
    return QRect(right - pinSide, row.top() + (row.height() - pinSide) / 2, pinSide, pinSide);
}

// Holds one image per prompt: a request at another pixel ratio, as on a second screen, replaces
// it. The colour is not part of the key, which is why a change of look has to clear the cache.
QImage PromptCellDelegate::icon(AIPrompt *prompt, qreal devicePixelRatio) const
{
    auto cached = m_icons.constFind(prompt);
    if (cached != m_icons.cend() && qFuzzyCompare(cached->devicePixelRatio(), devicePixelRatio))
        return *cached;
    const KSPromptIcon drawer(prompt, AppPalette::color(QStringLiteral("mac-text-header")));
    const QImage image = drawer.render(devicePixelRatio);
    m_icons.insert(prompt, image);
    return image;
}

void PromptCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    AIPrompt *prompt = m_items.prompt(index);
    if (!prompt)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect.adjusted(outerInset, 0, -outerInset, 0);
    // An empty name means the row has no background of its own.
    if (const QString colour = m_model.rowBackground(prompt); !colour.isEmpty()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(row), cornerRadius, cornerRadius);
        painter->fillPath(shape, AppPalette::color(colour));
    }

    int x = row.left() + innerInset;
    const qreal dpr = painter->device()->devicePixelRatioF();
    const QImage image = icon(prompt, dpr);
    if (!image.isNull())
        painter->drawImage(QRect(x, row.top() + (row.height() - iconSide) / 2, iconSide, iconSide), image);
    x += iconSide + spacing;

    // The accessories from the trailing edge: the chevron, then the pin button.
    int trailing = row.right() - innerInset + 1;
    const bool translate = OrbelBarPromptViewModel::isTranslate(prompt);
    if (translate) {
        trailing -= chevronSide;
        drawImage(painter, QStringLiteral("chevron_right"),
                  QRect(trailing, row.top() + (row.height() - chevronSide) / 2, chevronSide, chevronSide));
        trailing -= accessorySpacing;
    }
    if (const std::optional<QString> pin = m_model.pinImage(prompt)) {
        // Given option.rect and not the inset row, because pinRect() would otherwise take off the
        // outer inset twice.
        const QRect frame = pinRect(option.rect, translate);
        drawImage(painter, *pin, frame);
        trailing = frame.left() - accessorySpacing;
    }

    painter->setFont(titleFont());
    painter->setPen(AppPalette::color(QStringLiteral("mac-text-header")));
    // The title ends 6 before the nearest accessory, or before the inner edge if there is none.
    // With a chevron but no pin that is 12 + 4 + 6 = 22 from the edge. In a very narrow row the
    // width stops at 0 instead of going negative.
    const QRect text(x, row.top(), std::max(0, trailing - spacing - x), row.height());
    const QString title =
        painter->fontMetrics().elidedText(prompt->localizedName(), Qt::ElideRight, text.width());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    painter->restore();
}

// Ignores the index; the view's uniform item sizes depend on this.
QSize PromptCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(OrbelBarPromptViewModel::width, OrbelBarPromptViewModel::rowHeight);
}
