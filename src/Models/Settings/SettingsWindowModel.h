#pragma once

#include "App/GlobalStatus.h"

#include <QList>
#include <QObject>

// The settings window's state: the side bar's entries, the pages opened so far in this window (each built
// once, on its first choice, and kept) and the page shown, which it writes to GlobalStatus::selectMenu.
// "changeSelectMenu" with a page switches to it without an analytics event. Main thread only.
class SettingsWindowModel : public QObject
{
    Q_OBJECT
public:
    using Page = GlobalStatus::SettingsPage;

    static constexpr const char *changeSelectMenuName = "changeSelectMenu";
    static constexpr const char *tapActionName = "SettingTapActionNotificationName";
    // The standard settings' key that lists "AI Provider" in the side bar.
    static constexpr const char *guidedKey = "KSGuideView.isGuided";

    // `guided`: the stored value of guidedKey (absent reads as false).
    SettingsWindowModel(GlobalStatus &status, Page first, bool guided, QObject *parent = nullptr);

    // Five entries, six with "AI Provider" second when guided.
    const QList<Page> &menuList() const { return m_menuList; }
    // The pages opened so far, in the order first opened.
    const QList<Page> &shownPages() const { return m_shown; }
    Page selectMenu() const { return m_select; }

    void selectPage(Page page);
    // A side-bar click: selects the page and logs "Setting_menu_chosed" with its title, also when the page
    // is already shown.
    void sideBarEntryTapped(Page page);

    static QString title(Page page);
    static QString iconName(Page page);

Q_SIGNALS:
    // A page entered shownPages(): its view is to be built.
    void pageOpened(GlobalStatus::SettingsPage page);
    void selectMenuChanged(GlobalStatus::SettingsPage page);

private:
    void notificationPosted(const QString &name, const QVariant &payload);

    GlobalStatus &m_status;
    QList<Page> m_menuList;
    QList<Page> m_shown;
    Page m_select;
};
