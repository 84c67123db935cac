#pragma once

#include "App/TabIndex.h"
#include "Store/Entities/AIUser.h"
#include "Views/Home/KSAppSidebarTabItem.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class ChatActions;
class KSAppHomeViewChat;
class ListViewSelectDispatch;
class LiveFetch;
class PersistenceController;
class QStackedWidget;

// The main window's root view: the left navigation column beside the two tabs (chats, bots), both built
// once and kept, so each keeps its state across switches. The current user is the newest default user of
// the store, else the store's current user. "SwitchToChatViewName" shows the chats tab and posts
// "ChooseARobotNotificationName" 0.1 s later; "mainChangeItem" shows the tab it carries.
class KSAppHomeView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int leftColumnWidth = 68;
    // The developer's badge stands this far down the tab column, above its first control.
    static constexpr int debugPanelTop = 17;
    static constexpr int chooseRobotDelayMs = 100;

    // `chatActions` may be null (no engine).
    KSAppHomeView(PersistenceController &store, ChatActions *chatActions, ListViewSelectDispatch &dispatch,
                  QWidget *parent = nullptr);
    ~KSAppHomeView() override;

    ListViewSelectDispatch &dispatch() const { return m_dispatch; }
    // Null when the store has neither a default nor a current user: the panes show their placeholders.
    AIUser *currentUser() const { return m_currentUser; }
    TabIndex sidebarSelectedIndex() const { return m_sidebarSelectedIndex; }
    // Selects the tab and shows it at once.
    void setSidebarSelectedIndex(TabIndex tab);
    // Selects the tab now; the tab stack follows at the end of this turn of the event loop, once however
    // often the selection changed meanwhile, so selecting another tab and back shows and hides no tab.
    void setSidebarSelectedIndexLater(TabIndex tab);
    // The tab entries of the left column, filled each time the view comes on screen.
    const QList<KSAppSidebarTabItem> &sidebarTabs() const { return m_sidebarTabs; }

    KSAppHomeViewChat *chatTab() const { return m_chatTab; }
    // The bots tab, made the first time it is asked for: hidden at start, it is not built before then.
    QWidget *contactTab();
    // The tab on screen.
    QWidget *currentTab() const;

Q_SIGNALS:
    void currentUserChanged();
    void sidebarSelectedIndexChanged();
    void sidebarTabsChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateCurrentUser();
    QWidget *tabFor(TabIndex tab);
    void notificationPosted(const QString &name, const QVariant &payload);

    PersistenceController &m_store;
    ListViewSelectDispatch &m_dispatch;
    LiveFetch *m_users;
    QPointer<AIUser> m_currentUser;
    TabIndex m_sidebarSelectedIndex = TabIndex::chat;
    bool m_stackFollowQueued = false;
    QList<KSAppSidebarTabItem> m_sidebarTabs;
    QStackedWidget *m_tabs;
    KSAppHomeViewChat *m_chatTab;
    std::function<QWidget *(KSAppHomeView &home, QWidget *parent)> m_makeContactTab;
    QWidget *m_contactTab = nullptr;
};
