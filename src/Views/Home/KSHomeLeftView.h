#pragma once

#include "Models/Home/KSHomeLeftMoreMenu.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class AIUser;
class AppContext;
class AvatarView;
class ContentButton;
class DelayScheduler;
class KSAppHomeView;
class KSHomeLeftModel;
class KSHomeLeftTabButton;
class KSHoverMessgaeViewModeifer;
class KSPopViewModeifer;
class ToggleSwitch;

// The main window's left navigation column, 68 wide, on "mac-nav-bg" over the side-bar backdrop: the
// user's avatar (the account popover "accoutview_pop"), one button per tab of the home view (a click selects
// it and logs, also on the selected tab), and at the bottom the side-bar switch ("Sidebar"), the text-tools
// switch ("Text tools", with its red dot), a short divider, "More" (the more menu) and "Settings". Four
// seconds after its first show it selects the other tab and back in one turn (the home view's coalesced
// path), which refreshes the tab views without switching the tab stack.
class KSHomeLeftView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int refreshDelayMs = 4000;

    struct Environment
    {
        AppContext &context;
        // The account popover for a user; empty: the avatar opens nothing.
        std::function<QWidget *(AIUser *user)> accountMenu;
        // Opens the settings window or brings it to front; empty: no "Settings" button.
        std::function<void()> showSettings;
        KSHomeLeftMoreMenu::Links moreLinks;
        DelayScheduler &scheduler;
    };

    KSHomeLeftView(KSAppHomeView &home, Environment environment, QWidget *parent = nullptr);
    ~KSHomeLeftView() override;

    KSHomeLeftModel &model() const { return *m_model; }
    QList<KSHomeLeftTabButton *> tabButtons() const { return m_tabButtons; }
    ContentButton *avatarButton() const { return m_avatarButton; }
    KSPopViewModeifer *accountPopover() const { return m_accountPop; }
    ToggleSwitch *sidebarSwitch() const { return m_sidebarSwitch; }
    ToggleSwitch *textToolSwitch() const { return m_textToolSwitch; }
    // The red dot beside "Text tools", or null once it has gone.
    QWidget *textToolRedDot() const { return m_redDot; }
    ContentButton *moreButton() const { return m_moreButton; }
    KSPopViewModeifer *morePopover() const { return m_morePop; }
    ContentButton *settingsButton() const { return m_settingsButton; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuildTabs();
    void updateTabs();
    void updateUser();
    void updateSwitches();
    void refreshTabs();
    QWidget *switchGroup(ToggleSwitch *control, const QString &caption, const QString &tip, bool withDot,
                         QWidget *parent);
    ContentButton *imageButton(const QString &image, const QString &tip, int tipSpace, QWidget *parent);

    KSAppHomeView &m_home;
    Environment m_environment;
    KSHomeLeftModel *m_model;
    QWidget *m_tabBlock;
    QList<KSHomeLeftTabButton *> m_tabButtons;
    ContentButton *m_avatarButton = nullptr;
    AvatarView *m_avatar = nullptr;
    KSPopViewModeifer *m_accountPop = nullptr;
    ToggleSwitch *m_sidebarSwitch;
    ToggleSwitch *m_textToolSwitch;
    QPointer<QWidget> m_redDot;
    ContentButton *m_moreButton = nullptr;
    KSPopViewModeifer *m_morePop = nullptr;
    ContentButton *m_settingsButton = nullptr;
    bool m_refreshScheduled = false;
};
