/*
 * Fills a popover menu with one row per entry of its own OrbelMoreMenu, once, in the constructor.
 * A click on a row leads to choose() with that row's entry; the look comes from menuDesign().
 */
#include "Views/Sidebar/OrbelMoreMenuView.h"

#include "Widgets/Modifiers/SpeedTagAddModifier.h"
#include "Widgets/Style/AppPalette.h"

#include <QLabel>

namespace {
PopoverMenuView::Design menuDesign()
{
    // The outline's width is given as a function, not a number, so it can be asked for again when
    // the look changes.
    return {.margin = 6,
            .padding = 5,
            .radius = 12,
            .shadowWidth = 3,
            .shadowOpacity = 0.33,
            .outlineColor = QStringLiteral("mac-stroke-2"),
            .outlineWidth = &OrbelMoreMenuView::outlineWidth,
            .rowMargins = QMargins(8, 0, 16, 0),
            .rowSpacing = 10,
            .textMargins = QMargins(0, 0, 6, 0), // room for the "new" tag at the text's top-right corner
            .separatorMargins = QMargins(0, 4, 0, 4)};
}
} // namespace

OrbelMoreMenuView::OrbelMoreMenuView(OrbelMoreMenu menu, const QString &registerType,
                                     CurrentValueSubject<bool> &speedAskTag, QWidget *parent)
    : PopoverMenuView(menuDesign(), parent)
    , m_menu(std::move(menu))
{
    setObjectName(QStringLiteral("OrbelMoreMenuView"));
    // Asked of m_menu, because the parameter has already been moved from. The same list then
    // serves the separators.
    const QList<OrbelMoreMenu::Entry> entries = m_menu.entries(registerType);
    for (const OrbelMoreMenu::Entry entry : entries) {
        if (OrbelMoreMenu::separatorBefore(entry, entries))
            addSeparator();
        // The entry is captured by value, as the loop variable is gone when the row is clicked.
        QLabel *text =
            addRow(OrbelMoreMenu::image(entry), m_menu.text(entry), [this, entry] { m_menu.choose(entry); });
        if (entry == OrbelMoreMenu::Entry::quickAsk)
            m_quickAskTag =
                new SpeedTagAddModifier(text, SpeedTagAddModifier::SpeedTagType::speedask, speedAskTag);
    }
}

qreal OrbelMoreMenuView::outlineWidth()
{
    return AppPalette::isDark() ? 1 : 0;
}
