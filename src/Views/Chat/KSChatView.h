#pragma once

#include "Views/Chat/Transcript/ClearedContextNotice.h"
#include "Views/Chat/Input/KSChatInputStopSendView.h"

#include <QPointer>
#include <QWidget>

class AIApiConfig;
class ChatActions;
class AIDataChatSession;
class AIDataContact;
class AIUser;
class ChatRightData;
class KSChatInputView;
class KSChatViewTopView;
class KSChatWebView;
class QSplitter;

// The main window's chat screen for one partner and session: the top bar over a vertical split of the
// transcript (with the cleared-context notice and the stop button laid over it) and the input. When it
// is shown it repairs a session left busy by a request that no longer runs.
class KSChatView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int stopViewBottom = 12;
    static constexpr int inputInset = 20;

    KSChatView(ChatActions *chatActions, AIUser *user, AIDataChatSession *session, AIDataContact *contact,
               AIApiConfig *apiConfig, ChatRightData *chatRightData, QWidget *parent = nullptr);

    KSChatViewTopView *topView() const { return m_top; }
    KSChatWebView *webView() const { return m_web; }
    KSChatInputView *inputView() const { return m_input; }
    KSChatInputView::KSChatInputStopSendView *stopView() const { return m_stop; }
    QWidget *notice() const { return m_notice; }
    QSplitter *splitView() const { return m_split; }
    QWidget *upperPane() const { return m_upper; }

    // Bound to the input: the pointer entering the transcript sets it.
    bool canEndEdit() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshNotice();
    void placeOverlays();

    QPointer<ChatActions> m_chatActions;
    QPointer<AIDataChatSession> m_session;
    QPointer<AIDataContact> m_contact;
    KSChatViewTopView *m_top;
    QSplitter *m_split;
    QWidget *m_upper;
    KSChatWebView *m_web;
    ClearedContextNotice *m_notice;
    KSChatInputView::KSChatInputStopSendView *m_stop;
    KSChatInputView *m_input = nullptr;
    bool m_canEndEdit = true;
};
