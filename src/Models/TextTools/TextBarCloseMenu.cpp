/*
 * Places, shows and hides the close menu's panel and carries out its entries. The panel is looked
 * up through findMenu at each show and hide and not kept; what lasts between calls is the
 * manager's closeMenuShowing flag, set after the panel has been moved and raised and reset after
 * it is ordered out. Each entry switches something off, clears the selection and logs which choice
 * was made.
 */
#include "Models/TextTools/TextBarCloseMenu.h"

#include "App/AppContext.h"
#include "Foundation/Log/DebugLine.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Models/TextTools/MouseSelectedText.h"
#include "Models/TextTools/SelectScreenTextBarManage.h"

TextBarCloseMenu::TextBarCloseMenu(SelectScreenTextBarManage &manager, AppContext &context,
                                   Surroundings surroundings, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_context(context)
    , m_surroundings(std::move(surroundings))
{}

bool TextBarCloseMenu::isShowing() const
{
    return m_manager.closeMenuShowing();
}

// With a screen of height 1080 from 0, 40 of it panels, a toolbar 40 high and a menu 120 high: a
// toolbar at 500 gives y = 500 - 120 + 5 = 385, which stays. At 100 it gives -15, and -15 - 40 is
// below 0, so y becomes 140 - 30 = 110.
QPointF TextBarCloseMenu::origin(const QRectF &toolbar, const QSizeF &menuSize, const Screen &screen)
{
    // y-up: a rectangle's top() is its lowest edge. The menu hangs below the toolbar, overlapping it by 5.
    const qreal x = toolbar.right() - 52;
    qreal y = toolbar.top() - menuSize.height() + 5;
    // Too low (within the panels' height of the bottom edge): it rises from the toolbar's level instead.
    if (y - (screen.frame.height() - screen.visibleFrame.height()) < screen.frame.top())
        y = toolbar.bottom() - 30;
    return {x, y};
}

void TextBarCloseMenu::show()
{
    TextBarWindow *toolbar = m_manager.window();
    if (!toolbar || !m_surroundings.pointer || !m_surroundings.screens || !m_surroundings.findMenu)
        return;
    const QPointF pointer = m_surroundings.pointer();
    std::optional<Screen> screen;
    // The pointer picks the screen, not the toolbar's frame. On an edge shared by two screens both
    // contain it, and the first in the list wins.
    for (const Screen &candidate : m_surroundings.screens()) {
        if (candidate.frame.contains(pointer)) {
            screen = candidate;
            break;
        }
    }
    if (!screen)
        return;
    const std::unique_ptr<Window> menu = m_surroundings.findMenu();
    // Any other alpha means the toolbar is hidden or partly transparent.
    if (!menu || toolbar->alphaValue() != 1)
        return;
    // Moved before it is raised, so that it doesn't appear at its former place first.
    menu->setFrameOrigin(origin(toolbar->frame(), menu->frame().size(), *screen));
    menu->orderFront();
    m_manager.setCloseMenuShowing(true);
}

void TextBarCloseMenu::hide()
{
    const std::unique_ptr<Window> menu = m_surroundings.findMenu ? m_surroundings.findMenu() : nullptr;
    // A missing or already hidden panel leaves only a debug line.
    if (!menu || !menu->isVisible()) {
        DebugLine::print(QStringLiteral("hideCloseMenuView failed"));
        return;
    }
    menu->orderOut();
    m_manager.setCloseMenuShowing(false);
}

void TextBarCloseMenu::clearSelection()
{
    m_manager.selectedTextObj().clearSelection();
}

void TextBarCloseMenu::disableForThisApp()
{
    // Posted while the selection still stands. The notification carries no program name of its
    // own.
    NotificationCenter::shared().post(QLatin1String(MouseSelectedText::disableNotification));
    clearSelection();
    Analytics::log(GAEvent::quick_text_tools_click_close_menu_model,
                   QVariantMap{{QStringLiteral("model"), curApp}});
}

void TextBarCloseMenu::disableUntilNextLaunch()
{
    clearSelection();
    // Only the context's flag is set here; no setting is written.
    m_context.disableTextToolsOneTime = true;
    Analytics::log(GAEvent::quick_text_tools_click_close_menu_model,
                   QVariantMap{{QStringLiteral("model"), oneTime}});
}

void TextBarCloseMenu::disableFeature()
{
    m_context.updateTextToolEnabled(false);
    clearSelection();
    // Two events are logged: this one says where the switch-off came from, the next is the one all
    // three entries share.
    Analytics::log(GAEvent::quick_text_tools_close,
                   QVariantMap{{QStringLiteral("from"), QStringLiteral("quick_menu")}});
    Analytics::log(GAEvent::quick_text_tools_click_close_menu_model,
                   QVariantMap{{QStringLiteral("model"), feature}});
}
