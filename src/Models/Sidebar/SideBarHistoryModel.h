#pragma once

#include "Store/Engine/FetchRequest.h"
#include "Store/Entities/AIDataContact.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

class AIDataChatSession;
class AIUser;
class LiveFetch;

// The conversation history's data: a partner's conversations, newest first by creation, following the
// store, their names and previews, and opening one of them.
class SideBarHistoryModel : public QObject
{
    Q_OBJECT
public:
    SideBarHistoryModel(AIUser *user, AIDataContact *contact, QObject *parent = nullptr);

    // The partner's conversations when the partner belongs to the user (none otherwise).
    static FetchRequest sessionsRequest(const AIUser *user, const AIDataContact *contact);

    AIDataContact *contact() const { return m_contact; }
    LiveFetch *sessions() const { return m_sessions; }
    QList<AIDataChatSession *> sessionList() const;

    // The name, or the translated "new session" when it has none.
    static QString displayName(const AIDataChatSession *session);
    // The newest message's text as the row shows it (empty without messages).
    static QString latestMessage(const AIDataChatSession *session);
    // A message's preview: the text itself, or for a JSON text (format 1) its "greeting" member as text.
    static QString previewText(const QString &message, qint64 messageFormat);

    // Makes the conversation the partner's open one; with two or more conversations the partner's recent
    // text becomes the conversation's newest message (none for an empty one). Logs and saves.
    void openSession(AIDataChatSession *session);

private:
    QPointer<AIDataContact> m_contact;
    LiveFetch *m_sessions;
};
