/*
 * Turns the more menu's entries into popover rows. A click goes to the menu model together with
 * the close function, so the model, not the row, decides when the menu closes.
 */
#include "Views/Home/KSHomeLeftMoreView.h"

namespace {
PopoverMenuView::Design menuDesign(qreal borderWidth)
{
    return {.margin = 9,
            .padding = 4,
            .radius = 8,
            .shadowWidth = 4,
            .shadowOpacity = 0.3,
            .outlineColor = QStringLiteral("mac-stroke-1"),
            .outlineWidth = [borderWidth] { return borderWidth; },
            .imageSize = QSize(18, 18),
            .rowMargins = QMargins(12, 0, 12, 0),
            .rowSpacing = 12,
            .separatorMargins = QMargins(3, 4, 3, 4)};
}
} // namespace

// The border width comes from a static call because the base class is built before m_menu exists.
// The design then keeps that number, so a later look change does not alter an open menu.
KSHomeLeftMoreView::KSHomeLeftMoreView(KSHomeLeftMoreMenu menu, int appearance, bool systemDark,
                                       std::function<void()> close, QWidget *parent)
    : PopoverMenuView(menuDesign(KSHomeLeftMoreMenu::borderWidth(appearance, systemDark)), parent)
    , m_menu(std::move(menu))
    , m_close(std::move(close))
{
    setObjectName(QStringLiteral("KSHomeLeftMoreView"));
    for (const KSHomeLeftMoreMenu::Entry entry : m_menu.entries()) {
        addRow(KSHomeLeftMoreMenu::image(entry), KSHomeLeftMoreMenu::text(entry),
               [this, entry] { m_menu.choose(entry, m_close); });
        if (entry == KSHomeLeftMoreMenu::Entry::invite)
            m_divider = addSeparator();
    }
}
