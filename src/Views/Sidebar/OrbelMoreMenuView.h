#pragma once

#include "Foundation/CurrentValueSubject.h"
#include "Views/Sidebar/OrbelMoreMenu.h"

#include <QWidget>

class ContentButton;
class SpeedTagAddModifier;

// The side bar's more menu in the top bar's popover: one 40-point row per entry (image, text; the hover
// plate "mac-bg-popup-4"), separators in "mac-stroke-1", on "mac-bg-popup-1" with radius 12, outlined in
// "mac-stroke-2" in the dark look only. The quick-ask entry carries the "new" tag until it is first chosen.
// Which entries show is decided when the menu is made.
class OrbelMoreMenuView : public QWidget
{
    Q_OBJECT
public:
    OrbelMoreMenuView(OrbelMoreMenu menu, const QString &registerType, CurrentValueSubject<bool> &speedAskTag,
                      QWidget *parent = nullptr);

    // The rows shown, top to bottom.
    QList<ContentButton *> rows() const { return m_rows; }
    SpeedTagAddModifier *quickAskTag() const { return m_quickAskTag; }
    // The outline's width in the look shown now: 1 in the dark look, 0 in the light one.
    static qreal outlineWidth();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ContentButton *row(OrbelMoreMenu::Entry entry, CurrentValueSubject<bool> &speedAskTag);

    OrbelMoreMenu m_menu;
    QList<ContentButton *> m_rows;
    SpeedTagAddModifier *m_quickAskTag = nullptr;
};
