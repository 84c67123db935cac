/*
 * Keeps a list of a session's newest messages in step with the store. Saves and merges arrive
 * through onChanges(), unsaved edits through a connection to each held message; both record the
 * message's key and call schedule(). A timer folds them into one refresh(), which fetches again or
 * merely sorts, then emits changed(). setSession() and loadOlder() call fetch() directly and emit
 * nothing.
 */
#include "WebPage/Transcript/SessionMessagesQuery.h"

#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatSession.h"

#include <algorithm>
#include <limits>

namespace {

// Oldest first. The engine makes answers after their question; a question and answers that share an instant
// (stored by an older version) still show the question first.
bool earlier(const AIDataChatMessage *a, const AIDataChatMessage *b)
{
    if (a->creationTime() != b->creationTime())
        return a->creationTime() < b->creationTime();
    // Source `me` ranks 0, everything else 1, including a message without a source. Messages equal
    // in both time and rank keep their fetched order, because the callers use a stable sort.
    const auto rank = [](const AIDataChatMessage *message) {
        const std::optional<ChatSourceObj> source = message->sourceType();
        return source && source->source() == ChatSourceObj::SourceType::me ? 0 : 1;
    };
    return rank(a) < rank(b);
}

} // namespace

SessionMessagesQuery::SessionMessagesQuery(int window, QObject *parent)
    : QObject(parent)
    , m_firstWindow(window)
{
    m_pending.setSingleShot(true);
    // With interval 0 the timer fires once control is back in the event loop, so a run of changes
    // made before that leads to one refresh.
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &SessionMessagesQuery::refresh);
}

void SessionMessagesQuery::setSession(AIDataChatSession *session)
{
    // Without this, a second session in the same context would connect the slots again and each
    // save would be handled twice. The connections to the held messages are dropped later, in
    // fetch().
    if (m_context)
        disconnect(m_context, nullptr, this, nullptr);
    m_session = session;
    m_context = session ? session->managedObjectContext() : nullptr;
    if (m_context) {
        connect(m_context, &ManagedObjectContext::didSave, this, &SessionMessagesQuery::onChanges);
        connect(m_context, &ManagedObjectContext::didMergeChanges, this, &SessionMessagesQuery::onChanges);
    }
    // Work pending for the former session is dropped, so its keys do not mix with the new
    // session's and no late changed() follows for it.
    m_pending.stop();
    m_refetch = false;
    m_changedKeys.clear();
    m_window = m_firstWindow;
    m_count = -1; // nothing fetched yet: the first window
    fetch();
}

void SessionMessagesQuery::loadOlder(int more)
{
    if (more <= 0 || !hasOlder())
        return;
    // With 50 messages held of 200, asking for 20 sets 70. If 3 more were saved but not fetched
    // yet, fetch() finds 203 and widens this to 73, so the new ones do not use up the 20.
    m_window = int(m_messages.size()) + more;
    fetch();
}

QStringList SessionMessagesQuery::presentIds(const QStringList &ids) const
{
    QSet<QString> wanted(ids.cbegin(), ids.cend());
    QStringList inWindow;
    for (const AIDataChatMessage *message : m_messages) {
        // remove() succeeds once per id, so what stays in `wanted` is exactly what the window
        // lacks. The result follows the order of the messages, not that of `ids`.
        if (wanted.remove(message->id()))
            inWindow.append(message->id());
    }
    // Usually the ids are of the newest answers; the store answers for older ones.
    if (wanted.isEmpty() || !hasOlder() || !m_context)
        return inWindow;
    FetchRequest older = AIDataChatMessage::fetchRequestForSession(m_session);
    older.predicate =
        older.predicate && Predicate::in(QStringLiteral("id"), QStringList(wanted.cbegin(), wanted.cend()));
    QStringList found;
    for (const ManagedObject *object : m_context->execute(older))
        found.append(static_cast<const AIDataChatMessage *>(object)->id());
    return found + inWindow;
}

void SessionMessagesQuery::onChanges(const ChangeSet &changes)
{
    if (!m_session)
        return;
    const QString entity = AIDataChatMessage::entityName();
    const qint64 session = m_session->primaryKey();
    bool refetch = false;
    bool changed = false;
    for (const ChangeSet::Write &write : changes.inserted) {
        if (write.id.entity() == entity &&
            write.values.value(QStringLiteral("session")).toLongLong() == session) {
            m_changedKeys.insert(write.id.primaryKey());
            refetch = true;
        }
    }
    for (const ObjectId &id : changes.deleted) {
        if (m_keys.contains(id.primaryKey()))
            refetch = true;
    }
    for (const ChangeSet::Write &write : changes.updated) {
        if (write.id.entity() != entity)
            continue;
        // A message may also have moved into or out of the session.
        const auto moved = write.values.constFind(QStringLiteral("session"));
        const bool inSession = m_keys.contains(write.id.primaryKey());
        // Compares where the message now belongs with whether it is held. Moved in from elsewhere
        // gives true against false, moved out false against true, and both need a fetch. A held
        // message written with the same session gives true twice and falls to the branch below.
        if (moved != write.values.constEnd() && (moved->toLongLong() == session) != inSession) {
            m_changedKeys.insert(write.id.primaryKey());
            refetch = true;
        } else if (inSession) {
            m_changedKeys.insert(write.id.primaryKey());
            changed = true;
        }
    }
    if (refetch || changed)
        schedule(refetch);
}

void SessionMessagesQuery::schedule(bool refetch)
{
    // A wish to refetch sticks: a plain edit after an insertion must not turn it back into a mere
    // sort. The running timer is not restarted, so a steady stream of changes cannot put off the
    // refresh.
    m_refetch = m_refetch || refetch;
    if (!m_pending.isActive())
        m_pending.start();
}

void SessionMessagesQuery::refresh()
{
    if (m_refetch) {
        m_refetch = false;
        fetch();
    } else {
        // The same messages; a changed creation time may move one.
        std::stable_sort(m_messages.begin(), m_messages.end(), earlier);
    }
    Q_EMIT changed();
}

void SessionMessagesQuery::fetch()
{
    // A message that is fetched again gets a new connection below; without this it would report
    // each edit twice.
    for (AIDataChatMessage *message : std::as_const(m_messages))
        disconnect(message, nullptr, this, nullptr);
    m_messages.clear();
    m_keys.clear();
    if (!m_session || !m_context || m_session->isDeleted()) {
        m_count = 0;
        return;
    }
    FetchRequest newest = AIDataChatMessage::fetchRequestForSession(m_session);
    const int count = m_context->countUpTo(newest, std::numeric_limits<int>::max());
    // Messages added since the last fetch widen the window: it keeps every message it held.
    if (m_count >= 0)
        m_window += qMax(0, count - m_count);
    m_count = count;
    // Newest first, so that the limit cuts off the oldest messages; the sort at the end turns the
    // list round.
    newest.sortDescriptors = {{QStringLiteral("creationTime"), false}};
    newest.fetchLimit = qMax(m_window, 1);
    for (ManagedObject *object : m_context->execute(newest)) {
        auto *message = static_cast<AIDataChatMessage *>(object);
        m_messages.append(message);
        m_keys.insert(message->primaryKey());
        // Edits in this context that are not saved yet.
        connect(message, &ManagedObject::propertyChanged, this, [this, message](const QString &property) {
            m_changedKeys.insert(message->primaryKey());
            // Only a change of session can alter which messages belong to the list; for other
            // properties sorting again is enough.
            schedule(property == QLatin1String("session"));
        });
    }
    std::stable_sort(m_messages.begin(), m_messages.end(), earlier);
}
