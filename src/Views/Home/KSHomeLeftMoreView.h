#pragma once

#include "Models/Home/KSHomeLeftMoreMenu.h"
#include "Widgets/Popover/PopoverMenuView.h"

#include <functional>

// The main window's more menu in the left column's popover: one row per entry (an 18-point image, text and
// image 12 points apart), the divider after the invite entry, on corners of radius 8 and a soft shadow. The
// border ("mac-stroke-1") is decided when the menu is made: 1 point in the dark look, else none. Every entry
// closes the menu after it has run.
class KSHomeLeftMoreView : public PopoverMenuView
{
    Q_OBJECT
public:
    // `appearance` is the app context's appearance code, `systemDark` the desktop's own scheme.
    KSHomeLeftMoreView(KSHomeLeftMoreMenu menu, int appearance, bool systemDark, std::function<void()> close,
                       QWidget *parent = nullptr);

    QFrame *divider() const { return m_divider; }
    qreal borderWidth() const { return design().outlineWidth(); }

private:
    KSHomeLeftMoreMenu m_menu;
    std::function<void()> m_close;
    QFrame *m_divider = nullptr;
};
