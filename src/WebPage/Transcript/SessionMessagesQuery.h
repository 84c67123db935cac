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

// The newest messages of one session in its context, oldest first, kept current: a window of the newest
// `window` messages when the session is set, older ones added on request, and every message added after.
// A message added or removed, or any property of one changed (by the context's own code, its saves or
// merged saves of other contexts), announces changed() once on the next turn of the event loop, with the
// keys of the messages added or changed since the last take (takeChangedKeys).
class SessionMessagesQuery : public QObject
{
    Q_OBJECT
public:
    explicit SessionMessagesQuery(int window, QObject *parent = nullptr);

    // Follows `session` (none: an empty list) with the first window; fetches at once.
    void setSession(AIDataChatSession *session);
    AIDataChatSession *session() const { return m_session; }
    // The messages in the window, oldest first.
    const QList<AIDataChatMessage *> &messages() const { return m_messages; }
    // How many messages the session has, in the window or not.
    int count() const { return m_count; }
    bool hasOlder() const { return m_messages.size() < m_count; }
    // Takes up to `more` older messages into the window, at once and without changed().
    void loadOlder(int more);
    // Which of `ids` are messages of the session, in or before the window, oldest first.
    QStringList presentIds(const QStringList &ids) const;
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
    const int m_firstWindow;
    // How many of the session's newest messages the window holds.
    int m_window = 0;
    int m_count = 0;
    QList<AIDataChatMessage *> m_messages;
    QSet<qint64> m_keys;
    QSet<qint64> m_changedKeys;
    QTimer m_pending;
    bool m_refetch = false;
};
