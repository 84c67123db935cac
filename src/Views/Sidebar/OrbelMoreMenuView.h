#pragma once

#include "Foundation/CurrentValueSubject.h"
#include "Views/Sidebar/OrbelMoreMenu.h"
#include "Widgets/Popover/PopoverMenuView.h"

class SpeedTagAddModifier;

// The side bar's more menu in the top bar's popover: one row per entry (image and text 10 points apart),
// separators between its groups, on corners of radius 12, outlined in "mac-stroke-2" in the dark look only.
// The quick-ask entry carries the "new" tag until it is first chosen. Which entries show is decided when the
// menu is made.
class OrbelMoreMenuView : public PopoverMenuView
{
    Q_OBJECT
public:
    OrbelMoreMenuView(OrbelMoreMenu menu, const QString &registerType, CurrentValueSubject<bool> &speedAskTag,
                      QWidget *parent = nullptr);

    SpeedTagAddModifier *quickAskTag() const { return m_quickAskTag; }
    // The outline's width in the look shown now: 1 in the dark look, 0 in the light one.
    static qreal outlineWidth();

private:
    OrbelMoreMenu m_menu;
    SpeedTagAddModifier *m_quickAskTag = nullptr;
};
