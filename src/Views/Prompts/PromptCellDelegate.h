#pragma once

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStyledItemDelegate>

class AIPrompt;
class OrbelBarPromptViewModel;
class PromptListItems;

// Draws one row of the prompt picker: the prompt's icon and title, then the pin button (when the host asks
// for pins) and the translate prompt's chevron, on the row colour the model names; 34 points high, 6 points
// in from the picker's edges, corner radius 8. The pointer's part (hover, clicks, the pin) is the view's.
class PromptCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int outerInset = 6;
    static constexpr int innerInset = 12;
    static constexpr int pinSide = 16;

    PromptCellDelegate(OrbelBarPromptViewModel &model, PromptListItems &items, QObject *parent = nullptr);

    static QFont titleFont();
    // Where the pin button of a row at `row` sits.
    static QRect pinRect(const QRect &row, bool hasChevron);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Icons are drawn again after a change of look.
    void clearIcons() { m_icons.clear(); }

private:
    QImage icon(AIPrompt *prompt, qreal devicePixelRatio) const;

    OrbelBarPromptViewModel &m_model;
    PromptListItems &m_items;
    mutable QHash<const AIPrompt *, QImage> m_icons;
};
