#pragma once

#include "Core/Chat/AIChatMessage.h"
#include "Store/Engine/ObjectId.h"
#include "Store/Engine/StoreError.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AIDataChatMessage;
class AIDataChatSession;
class ManagedObjectContext;
class PersistenceController;
class SerialQueue;

// Writes the pieces of one answer request into the stored answers, on a
// background context of its own that lives on the write queue. Every update
// holds the whole answers so far, so when updates come in faster than the store
// takes them, only the newest waiting one is written.
class ChatAnswerWriter
{
public:
    // Called on the write queue with the session id once an update has every
    // piece done.
    using Finished = std::function<void(const QString &sessionId)>;
    // Called on the write queue when an update could not be written (a full disk); its changes stay in
    // the writer's context.
    using SaveFailed = std::function<void(const StoreError &error)>;

    // The writer is made on any thread and deleted on `queue`, where its context
    // lives.
    static std::shared_ptr<ChatAnswerWriter> make(PersistenceController *store, SerialQueue *queue,
                                                  ObjectId session, QString sessionId,
                                                  QHash<QString, ObjectId> answers, Finished finished,
                                                  SaveFailed saveFailed = {});
    ~ChatAnswerWriter();

    // Queues `values` for writing, replacing an update that has not been written
    // yet. Any thread.
    static void submit(const std::shared_ptr<ChatAnswerWriter> &writer, QList<AIChatMessage> values);

    // Writes one update; on the write queue.
    void writeStreamResult(QList<AIChatMessage> values);

    // A service code as the store keeps it (a signed 16-bit number): codes
    // outside are clamped.
    static qint16 storedErrorCode(int code);

private:
    ChatAnswerWriter(PersistenceController *store, SerialQueue *queue, ObjectId session, QString sessionId,
                     QHash<QString, ObjectId> answers, Finished finished, SaveFailed saveFailed);

    void applyStreamMessage(AIDataChatSession *session, const ObjectId &answerId, AIChatMessage &value);
    void applyToAnswer(AIDataChatMessage *answer, const AIChatMessage &value);
    void insertAnswer(AIDataChatSession *session, const AIChatMessage &value);
    ManagedObjectContext *context();

    PersistenceController *m_store;
    QPointer<SerialQueue> m_queue;
    ObjectId m_session;
    QString m_sessionId;
    QHash<QString, ObjectId> m_answers;
    Finished m_finished;
    SaveFailed m_saveFailed;
    std::unique_ptr<ManagedObjectContext> m_context;

    QMutex m_mutex;
    std::optional<QList<AIChatMessage>> m_waiting;
};
