#include "Views/Bots/AICandidateCell.h"

#include "Models/Bots/AIRobotCandidateViewModel.h"
#include "Views/Bots/CandidateItems.h"
#include "Widgets/Style/AppPalette.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {
// At most `lines` lines of `text` in `width`, the last one cut at the tail.
QStringList wrapped(const QString &text, const QFont &font, qreal width, int lines)
{
    QStringList result;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const QFontMetricsF metrics(font);
    while (result.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (result.size() == lines - 1) {
            result.append(metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width));
            break;
        }
        result.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return result;
}
} // namespace

QSize AICandidateCell::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {AIRobotCandidateViewModel::cardWidth, AIRobotCandidateViewModel::cardHeight};
}

void AICandidateCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card = QRectF(option.rect.topLeft(), sizeHint(option, index)).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(card, 20, 20);
    painter->fillPath(shape, AppPalette::color(QStringLiteral("mac-bg-dark")));
    // The card's colour is close to the page's in both looks: an edge sets it apart; the current card of a
    // focused grid gets a ring.
    const bool ring = (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Selected);
    painter->setPen(ring ? QPen(AppPalette::color(QStringLiteral("mac-btn3")), 2)
                         : QPen(AppPalette::color(QStringLiteral("mac-stroke-light")), 1));
    painter->drawPath(shape);

    // The avatar's centre lies 40 below the card's top.
    const QRectF avatar(card.center().x() - avatarSize / 2.0, card.top() + 12, avatarSize, avatarSize);
    QPainterPath round;
    round.addEllipse(avatar);
    painter->save();
    painter->setClipPath(round);
    painter->drawPixmap(avatar, index.data(CandidateItems::AvatarRole).value<QPixmap>(), QRectF());
    painter->restore();

    // The text block fills the lower 108 points: 20 above, 16 on the other sides.
    const QRectF block = QRectF(card.left() + 16, card.top() + 56 + 20, card.width() - 32, 108 - 36);
    // The name in the headings' colour: in the grey of the signature the whole card read as switched off.
    painter->setPen(AppPalette::color(QStringLiteral("mac-text-header")));
    QFont name = option.font;
    name.setPixelSize(16);
    name.setWeight(QFont::Medium);
    painter->setFont(name);
    const QFontMetricsF nameMetrics(name);
    const QString title = nameMetrics.elidedText(index.data(CandidateItems::TitleRole).toString(),
                                                 Qt::ElideRight, block.width());
    painter->drawText(QRectF(block.left(), block.top(), block.width(), nameMetrics.height()),
                      Qt::AlignHCenter | Qt::AlignTop, title);

    QFont signature = option.font;
    signature.setPixelSize(13);
    signature.setWeight(QFont::Light);
    painter->setFont(signature);
    painter->setPen(AppPalette::color(QStringLiteral("mac-text-light2")));
    const QFontMetricsF signatureMetrics(signature);
    qreal y = block.top() + nameMetrics.height() + 2;
    for (const QString &line :
         wrapped(index.data(CandidateItems::SignatureRole).toString(), signature, block.width(), 3)) {
        painter->drawText(QRectF(block.left(), y, block.width(), signatureMetrics.height()),
                          Qt::AlignLeading | Qt::AlignTop, line);
        y += signatureMetrics.height();
    }
    painter->restore();
}
