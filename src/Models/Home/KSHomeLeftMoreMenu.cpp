/*
 * Ties each menu entry to a callback, a text and an image name. Whether the callback is set is
 * tested twice: entries() lists only what can run, and choose() tests again before calling,
 * because calling an empty std::function throws.
 */
#include "Models/Home/KSHomeLeftMoreMenu.h"

#include "Foundation/Log/GAEvent.h"

KSHomeLeftMoreMenu::KSHomeLeftMoreMenu(Links links)
    : m_links(std::move(links))
{}

// The order of the tests is the order of the entries. With just the invite and contact callbacks
// set, the result is invite, contactUs.
QList<KSHomeLeftMoreMenu::Entry> KSHomeLeftMoreMenu::entries() const
{
    QList<Entry> shown;
    if (m_links.showInviteWindow)
        shown.append(Entry::invite);
    if (m_links.openBrowserExtension)
        shown.append(Entry::browserExtension);
    if (m_links.showWhatsNewGuideWindow)
        shown.append(Entry::whatsNew);
    if (m_links.showRatingPrompt)
        shown.append(Entry::rating);
    if (m_links.showContactUs)
        shown.append(Entry::contactUs);
    return shown;
}

QString KSHomeLeftMoreMenu::text(Entry entry)
{
    switch (entry) {
    case Entry::invite:
        return tr("Invite & earn");
    case Entry::browserExtension:
        return tr("Browser extension");
    case Entry::whatsNew:
        return tr("What's new");
    case Entry::rating:
        return tr("Rate us");
    case Entry::contactUs:
        return tr("Contact Us");
    }
    // Reached for a value outside the enum. The switch has no default, so compilers that check
    // enum switches can report an entry added without a text.
    return {};
}

QString KSHomeLeftMoreMenu::image(Entry entry)
{
    switch (entry) {
    case Entry::invite:
        return QStringLiteral("more_invite");
    case Entry::browserExtension:
        return QStringLiteral("more_safari");
    case Entry::whatsNew:
        return QStringLiteral("more_new");
    case Entry::rating:
        return QStringLiteral("more_rate");
    case Entry::contactUs:
        return QStringLiteral("more_contact");
    }
    return {};
}

// An entry without its callback runs and logs nothing, yet the menu still closes.
void KSHomeLeftMoreMenu::choose(Entry entry, const std::function<void()> &close) const
{
    switch (entry) {
    case Entry::invite:
        if (m_links.showInviteWindow) {
            m_links.showInviteWindow();
            Analytics::log(GAEvent::orbelbar_more_menu_invite);
        }
        break;
    case Entry::browserExtension:
        // The extension's state handler logs what it did.
        if (m_links.openBrowserExtension)
            m_links.openBrowserExtension();
        break;
    case Entry::whatsNew:
        if (m_links.showWhatsNewGuideWindow)
            m_links.showWhatsNewGuideWindow();
        break;
    case Entry::rating:
        if (m_links.showRatingPrompt) {
            m_links.showRatingPrompt();
            Analytics::log(GAEvent::main_window_star_rating);
        }
        break;
    case Entry::contactUs:
        if (m_links.showContactUs)
            m_links.showContactUs(QStringLiteral("more menu"));
        break;
    }
    // Comes last and may be empty. No member is read after it.
    if (close)
        close();
}

// Appearance 1 ignores the desktop, and 2 follows it. Another value, such as 0, gives no border
// even on a dark desktop.
qreal KSHomeLeftMoreMenu::borderWidth(int appearance, bool systemDark)
{
    if (appearance == 1)
        return 1;
    if (appearance == 2)
        return systemDark ? 1 : 0;
    return 0;
}
