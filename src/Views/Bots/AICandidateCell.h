#pragma once

#include <QStyledItemDelegate>

// Draws one Discover card, 210 × 164 with corners of 20: the round 56-point avatar near the top, the name
// on one line and the signature in at most three lines below it. The current card of a focused grid gets
// a ring.
class AICandidateCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int avatarSize = 56;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
