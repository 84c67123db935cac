#pragma once

#include <QPointer>
#include <QWidget>

class AIDataChatSession;
class AIDataContact;
class AIUser;
class LazyVStack;
class SideBarHistoryModel;

// The conversation history of a chat partner: every conversation, newest first by creation, with its
// name, last change and newest message. A click opens the conversation and closes the history; a row's
// edit and delete buttons only name the conversation to the host, which shows the dialog and changes the
// store. The host sizes and places the panel.
class SideBarHistoryView : public QWidget
{
    Q_OBJECT
public:
    class HistoryCellView;
    class ClosePanel;
    // What a row's button asks for.
    enum class UserOper { del, edit };

    static constexpr int headerHeight = 60;

    SideBarHistoryView(AIUser *user, AIDataContact *contact, QWidget *parent = nullptr);

    SideBarHistoryModel *model() const { return m_model; }
    LazyVStack *list() const { return m_list; }
    // The row of a listed conversation, scrolled into view.
    HistoryCellView *cellFor(const AIDataChatSession *session);

Q_SIGNALS:
    // The history closes itself (its close button, or after opening a conversation).
    void showViewChanged(bool show);
    // A row's buttons: the host shows the rename or delete dialog for the conversation.
    void editSessionChosen(AIDataChatSession *session);
    void deleteSessionChosen(AIDataChatSession *session);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeRow(int index);
    void open(AIDataChatSession *session);

    SideBarHistoryModel *m_model;
    LazyVStack *m_list;
    QList<QPointer<AIDataChatSession>> m_rows;
};
