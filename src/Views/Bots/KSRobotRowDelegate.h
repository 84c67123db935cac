#pragma once

#include <QStyledItemDelegate>

// Draws one row of the bot list: the model icon, the name on one line, the highlight behind them.
class KSRobotRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowWidth = 134;
    static constexpr int maxRowWidth = 160;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The list's font: names and signatures.
    static QFont nameFont();
};
