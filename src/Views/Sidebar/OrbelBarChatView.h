#pragma once

#include "Core/Chat/ChatActions.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIUser.h"
#include "Views/Chat/Transcript/ClearedContextNotice.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AppContext;
class GlobalStatus;
class KSChatWebView;
class LiveFetch;
class OrbelBarTopView;
class OrbelManager;
class QSplitter;
class SideBarLinks;
class KSChatInputView;

// The side bar's chat: the top bar, the invite header until the user dismisses it, the conversation's
// chat page with the context-cleared notice and the stop control over it, and below a draggable divider the
// message input (when the conversation has a partner). The input pane takes at most 600 points. The input
// may give the focus away while the pointer is over the page. Coming on screen, it repairs a conversation
// left in an unfinished chat state; an app-wide invite request hides the side bar and opens the invite
// window.
class OrbelBarChatView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxInputPane = 600;

    struct Environment
    {
        AppContext &context;
        GlobalStatus &status;
        OrbelManager &manager;
        SideBarLinks &links;
    };

    // The invite header, registered by the invitations' area: `close` dismisses it for this view.
    struct InviteHeaderRequest
    {
        ChatActions *chatActions = nullptr;
        AIUser *user = nullptr;
        AIDataContact *contact = nullptr;
        AIDataChatSession *session = nullptr;
        std::function<void()> close;
    };
    static std::function<QWidget *(const InviteHeaderRequest &request, QWidget *parent)> &inviteHeader();

    OrbelBarChatView(AIDataChatSession *session, AIUser *user, AIDataContact *contact,
                     ChatActions *chatActions, const Environment &environment, QWidget *parent = nullptr);
    ~OrbelBarChatView() override;

    AIDataChatSession *session() const { return m_session; }
    QSplitter *splitter() const { return m_splitter; }
    OrbelBarTopView *topBar() const { return m_topBar; }
    KSChatWebView *chatPage() const { return m_page; }
    QWidget *chatArea() const { return m_chatArea; }
    QWidget *notice() const { return m_notice; }
    QWidget *stopView() const { return m_stop; }
    KSChatInputView *input() const { return m_input; }
    QWidget *inviteHeaderView() const { return m_inviteHeader; }
    bool showAdView() const { return m_showAdView; }
    bool canEndEdit() const { return m_canEndEdit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refreshNotice();
    void refreshInviteHeader();
    void placeOverlays();
    void setCanEndEdit(bool canEndEdit);

    QPointer<AIDataChatSession> m_session;
    QPointer<AIUser> m_user;
    QPointer<AIDataContact> m_contact;
    QPointer<ChatActions> m_chatActions;
    Environment m_environment;
    LiveFetch *m_messages;
    QSplitter *m_splitter;
    QWidget *m_upper;
    OrbelBarTopView *m_topBar;
    QWidget *m_chatArea;
    KSChatWebView *m_page;
    ClearedContextNotice *m_notice;
    QWidget *m_stop;
    QPointer<QWidget> m_inviteHeader;
    KSChatInputView *m_input = nullptr;
    bool m_showAdView = true;
    bool m_canEndEdit = true;
    int m_inviteSubscription = 0;
};
