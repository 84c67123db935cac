#pragma once

#include "Models/Home/ChatRightData.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ChatActions;
class ManagedObjectContext;

// What a host of a chat with a history (the main window's chat pane, the side bar) does with its history
// and dialog state: the rename field's text and the store writes when the user answers a rename or a
// deletion. Main thread.
class ChatHistoryEdits : public QObject
{
    Q_OBJECT
public:
    // `chatActions` may be null (no engine: nothing streams).
    ChatHistoryEdits(ManagedObjectContext *viewContext, ChatActions *chatActions, QObject *parent = nullptr);

    ChatRightData &chatRightData() { return m_chatRightData; }
    ChatActions *chatActions() const;

    // The rename field's text.
    const QString &newSessionName() const { return m_newSessionName; }
    void setNewSessionName(const QString &name);
    // The rename view came on screen: the field takes the conversation's name.
    void beginRename();
    // The rename view's answer: a confirmed name is stored as typed (empty becomes "new session") and marks
    // the conversation named by the user. Either way the rename closes.
    void finishRename(bool confirmed);
    // The delete confirmation's answer: a confirmed deletion stops an answer still streaming into the
    // conversation, then deletes it on the view context's next turn. The confirmation closes at once.
    void finishDelete(bool confirmed);
    // Closes the history and both dialogs, storing nothing.
    void closeAll();

Q_SIGNALS:
    void newSessionNameChanged();

private:
    QPointer<ManagedObjectContext> m_viewContext;
    QPointer<ChatActions> m_chatActions;
    ChatRightData m_chatRightData;
    QString m_newSessionName;
};
