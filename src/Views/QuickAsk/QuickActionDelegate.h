#pragma once

#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

// Paints the quick-action list's rows: section headers (38 high, 14-point bold "mac-text-subtitle"), the
// divider (a "mac-bg-b1" line in a 16-high band) and action rows (39 high: the prompt's icon or the Ask image
// in "mac-text-header", then the title), on "mac-main-stroke" when selected, else "mac-select-2" when lit by
// the pointer. Rows are 1 point apart.
class QuickActionDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit QuickActionDelegate(QObject *parent = nullptr);

    // The row the pointer lights (-1: none).
    void setHoverRow(int row) { m_hoverRow = row; }
    int hoverRow() const { return m_hoverRow; }
    // Icons are drawn again in the new look.
    void forgetIcons() { m_icons.clear(); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QImage icon(const QModelIndex &index, qreal devicePixelRatio) const;

    int m_hoverRow = -1;
    mutable QHash<QString, QImage> m_icons;
};
