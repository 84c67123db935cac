#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

class AppContext;
class GlobalStatus;
class OrbelManager;
class SideBarLinks;

// What the side bar's more menu offers and does. The entries lead out of the side bar: the invite window
// (for signed-in accounts), the quick-ask panel, the settings window, the rating prompt and quitting. An
// entry whose window does not exist in this program yet is left out. Every entry but Quit slides the side
// bar away, does its work, closes the menu and logs its event; Quit only quits.
class OrbelMoreMenu
{
    Q_DECLARE_TR_FUNCTIONS(OrbelMoreMenu)
public:
    enum class Entry { invite, quickAsk, settings, rating, quit };

    OrbelMoreMenu(AppContext &context, GlobalStatus &status, OrbelManager &manager, SideBarLinks &links);

    // The entries top to bottom, for a user who signed in as `registerType` ("device", "oauth2", "phone";
    // empty when unknown). A separator follows the invite entry, and one stands before the rating entry.
    QList<Entry> entries(const QString &registerType) const;
    static bool separatorBefore(Entry entry, const QList<Entry> &entries);

    // The entry's text ("Quick Ask (Alt+Space)" with the quick-ask hot key as it is now).
    QString text(Entry entry) const;
    static QString image(Entry entry);

    void choose(Entry entry);

    // Accounts that can invite: those signed in with a provider or a phone number.
    static bool canInvite(const QString &registerType);

private:
    AppContext &m_context;
    GlobalStatus &m_status;
    OrbelManager &m_manager;
    SideBarLinks &m_links;
};
