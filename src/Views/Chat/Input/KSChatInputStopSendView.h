#pragma once

#include "Views/Chat/Input/KSChatInputView.h"

#include <QAbstractButton>
#include <QPointer>

class AIDataChatSession;
class AppContext;

// "Stop generating": the button a chat lays over the foot of its transcript. It keeps its place in the
// layout and is seen (and takes clicks) only while the session is being answered; a click stops the
// session's answers.
class KSChatInputView::KSChatInputStopSendView : public QAbstractButton
{
    Q_OBJECT
public:
    // `context` null: the program's.
    explicit KSChatInputStopSendView(AIDataChatSession *session, QWidget *parent = nullptr,
                                     AppContext *context = nullptr);

    AIDataChatSession *session() const { return m_session; }
    bool hover() const { return m_hover; }
    // 1 while the session is being answered, else 0.
    qreal opacity() const { return m_busy ? 1 : 0; }
    // Stops the session's answers and logs "Chat_cancel".
    void stopAction();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void refresh();

    QPointer<AIDataChatSession> m_session;
    AppContext &m_context;
    bool m_hover = false;
    bool m_busy = false;
};
