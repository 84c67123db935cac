#pragma once

#include "Views/Home/KSAppSidebarTabItem.h"

#include <QAbstractButton>

// One tab button of the main window's left column, 56 × 54: the tab's image over its title (10 points) on a
// rounded plate ("mac-bg-1") while selected. The image is the item's icon with "_selected" while selected,
// the tab's hover image under the pointer, else the icon drawn in the column's text colour; the title is
// "mac-btn3" while selected or under the pointer, else "mac-text-light2".
class KSHomeLeftTabButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr QSize buttonSize{56, 54};

    KSHomeLeftTabButton(const KSAppSidebarTabItem &item, QWidget *parent = nullptr);

    const KSAppSidebarTabItem &item() const { return m_item; }
    void setItem(const KSAppSidebarTabItem &item);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovered() const { return m_hovered; }
    // The image shown now, by its name.
    QString imageName() const;

    QSize sizeHint() const override { return buttonSize; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    KSAppSidebarTabItem m_item;
    bool m_selected = false;
    bool m_hovered = false;
};
