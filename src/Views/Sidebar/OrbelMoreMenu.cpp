/*
 * Works out which menu entries to offer and carries out the one chosen. Nothing is cached:
 * entries() and text() read the links and the shortcut at the moment of the call. A caller takes
 * the list from entries(), hands that same list to separatorBefore() and passes the pick to
 * choose(). The class holds references only, so the objects given to it must outlive it and its
 * copies.
 */
#include "Views/Sidebar/OrbelMoreMenu.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Store/Entities/AIUser.h"
#include "Views/Sidebar/OrbelManager.h"
#include "Views/Sidebar/SideBarLinks.h"

namespace {
const QString menuId = QStringLiteral("sidebar_more_pop");
} // namespace

OrbelMoreMenu::OrbelMoreMenu(AppContext &context, GlobalStatus &status, OrbelManager &manager,
                             SideBarLinks &links)
    : m_context(context)
    , m_status(status)
    , m_manager(manager)
    , m_links(links)
{}

bool OrbelMoreMenu::canInvite(const QString &registerType)
{
    return AIUser::isAccountType(registerType);
}

QList<OrbelMoreMenu::Entry> OrbelMoreMenu::entries(const QString &registerType) const
{
    // Quick Ask and Quit are added without a condition, so the list is never empty. Each entry
    // occurs at most once, which the index search in separatorBefore() relies on.
    QList<Entry> shown;
    if (canInvite(registerType) && m_links.hasInviteWindow())
        shown.append(Entry::invite);
    shown.append(Entry::quickAsk);
    if (m_links.hasSettingsWindow())
        shown.append(Entry::settings);
    if (m_links.hasRatingPrompt())
        shown.append(Entry::rating);
    shown.append(Entry::quit);
    return shown;
}

bool OrbelMoreMenu::separatorBefore(Entry entry, const QList<Entry> &entries)
{
    // An entry that is missing (-1) or first (0) has nothing above it to be separated from.
    const qsizetype at = entries.indexOf(entry);
    if (at <= 0)
        return false;
    // After the invite entry; and between the entries that open something and the rating and Quit.
    if (entries.at(at - 1) == Entry::invite)
        return true;
    const bool lower = entry == Entry::rating || entry == Entry::quit;
    const Entry above = entries.at(at - 1);
    // With all five entries, Quick Ask and the rating get a separator, and Quit gets none because
    // the rating is above it. Without the rating, Quit takes the separator instead.
    return lower && above != Entry::rating && above != Entry::quit;
}

QString OrbelMoreMenu::text(Entry entry) const
{
    switch (entry) {
    case Entry::invite:
        return tr("Invite & earn");
    case Entry::quickAsk:
        return tr("Quick Ask (%1)").arg(m_status.askShortcutText().value_or(QString()));
    case Entry::settings:
        return tr("Settings");
    case Entry::rating:
        return tr("Rate us");
    case Entry::quit:
        return tr("Quit Orbel");
    }
    // Reached only by a value outside the enum. Without a default case the compiler can warn when
    // a new entry is not handled.
    return {};
}

QString OrbelMoreMenu::image(Entry entry)
{
    switch (entry) {
    case Entry::invite:
        return QStringLiteral("orbel_more_invite");
    case Entry::quickAsk:
        return QStringLiteral("mac-sidebar-more-quick");
    case Entry::settings:
        return QStringLiteral("orbel_more_setting");
    case Entry::rating:
        return QStringLiteral("orbel_more_rateus");
    case Entry::quit:
        return QStringLiteral("orbel_more_quit");
    }
    return {};
}

void OrbelMoreMenu::choose(Entry entry)
{
    if (entry == Entry::quit) {
        // The program's own quit, as the side bar's Ctrl+Q: nothing before it.
        m_links.quit();
        return;
    }
    // A pinned or sliding side bar stays where it is; the entry does its work all the same.
    m_manager.hide(false);
    // hide() only starts the slide and returns, so the entry's window is asked for while the side
    // bar may still be moving out.
    switch (entry) {
    case Entry::invite:
        m_links.showInviteWindow();
        break;
    case Entry::quickAsk:
        m_context.showStatueAskWindow.send(true);
        break;
    case Entry::settings:
        m_links.showSettingsWindow(QStringLiteral("orbelbar"));
        break;
    case Entry::rating:
        m_links.showRatingPrompt();
        break;
    case Entry::quit:
        // Not reached, since Quit returned above; listed to keep the switch complete.
        break;
    }
    // Posted after the action, with the id that tells this popover from others.
    NotificationCenter::shared().post(PopViewClose::name, menuId);
    switch (entry) {
    case Entry::invite:
        Analytics::log(GAEvent::orbelbar_more_menu_invite);
        break;
    case Entry::quickAsk:
        // The setting records that the entry was chosen, and the subject tells whoever shows the
        // tag now.
        m_context.defaults().localStorage().setValue(SettingsKeys::moreItemTagClicked, true);
        m_context.speedAskTag.send(false);
        Analytics::log(GAEvent::orbelbar_more_menu_quickask);
        break;
    case Entry::settings:
        Analytics::log(GAEvent::orbelbar_more_menu_setting);
        break;
    case Entry::rating:
        Analytics::log(GAEvent::orbelbar_more_menu_star_rating);
        break;
    case Entry::quit:
        break;
    }
}
