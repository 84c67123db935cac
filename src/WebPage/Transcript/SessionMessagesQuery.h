#pragma once

#include "Store/Engine/ChangeSet.h"
#include "Store/Engine/ObjectId.h"
#include "Store/Entities/AIDataChatSession.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <utility>

class AIDataChatMessage;
class ManagedObjectContext;

// The messages of one session in its context, oldest first, kept current: a message added or removed,
// or any property of one changed (by the context's own code, its saves or merged saves of other
// contexts), announces changed() once on the next turn of the event loop, with the keys of the messages
// added or changed since the last take (takeChangedKeys).
class SessionMessagesQuery : public QObject
{
    Q_OBJECT
public:
    explicit SessionMessagesQuery(QObject *parent = nullptr);

    // Follows `session` (none: an empty list); fetches at once.
    void setSession(AIDataChatSession *session);
    AIDataChatSession *session() const { return m_session; }
    const QList<AIDataChatMessage *> &messages() const { return m_messages; }
    // The store keys of the messages added or changed since the last call.
    QSet<qint64> takeChangedKeys() { return std::exchange(m_changedKeys, {}); }

Q_SIGNALS:
    void changed();

private:
    void onChanges(const ChangeSet &changes);
    void schedule(bool refetch);
    void refresh();
    void fetch();

    QPointer<AIDataChatSession> m_session;
    QPointer<ManagedObjectContext> m_context;
    QList<AIDataChatMessage *> m_messages;
    QSet<qint64> m_keys;
    QSet<qint64> m_changedKeys;
    QTimer m_pending;
    bool m_refetch = false;
};
