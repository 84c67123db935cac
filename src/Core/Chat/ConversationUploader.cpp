/*
 * Sends one conversation to the service and writes the returned ids back into the store.
 * conversationUpload() passes a success to applyReply(); after a failure it schedules itself again
 * with the same request and counter. The session travels as an object id and is looked up on
 * reply, because it may be deleted while a request or a wait is running.
 */
#include "Core/Chat/ConversationUploader.h"

#include "Core/Chat/ChatLog.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Service/ConversationUploadResult.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/ServiceAddress.h"

#include <QPointer>

#include <QTimer>
#include <algorithm>

namespace {
constexpr int kRetryDelayMs = 2000;
constexpr int kMostRetries = 5;
} // namespace

ConversationUploader::ConversationUploader(ManagedObjectContext *viewContext, QObject *parent)
    : QObject(parent)
    , m_viewContext(viewContext)
    , m_scheduler(
          [](int delayMs, std::function<void()> work) { QTimer::singleShot(delayMs, std::move(work)); })
{}

void ConversationUploader::conversationUpload(const AINetwork::ConversationUpload::RequestModal &request,
                                              const ObjectId &session, const std::shared_ptr<int> &counter)
{
    using Reply = AINetwork::ResultModal<AINetwork::ConversationUpload::ResultModal>;
    QPointer<ConversationUploader> self(this);
    AINetwork::request(AINetwork::serviceURL(AINetwork::ConversationUpload::path()),
                       QByteArrayLiteral("POST"), request.toJson())
        ->responseDecodable<Reply>(this, [self, request, session,
                                          counter](const RequestResult<Reply> &result) {
            if (!self)
                return;
            // A reply that arrives with a code other than 0 is treated like a failed request and
            // is tried again.
            if (result.ok() && result.value().code == 0) {
                QList<QPair<QString, QString>> ids;
                for (const AINetwork::ConversationUpload::ResultMessage &message :
                     result.value().data.messages)
                    ids.append({message.clientMessageId, message.id});
                self->applyReply(session, result.value().data.cid, ids);
                return;
            }
            qCCritical(lcChat).noquote()
                << "conversationUpload()" << (result.ok() ? result.value().msg : result.error().description);
            // The count is read before it is raised: failures one to five see 0 to 4 and schedule
            // another attempt, while the sixth sees 5 and ends the upload.
            if (*counter < kMostRetries) {
                self->m_scheduler(kRetryDelayMs, [self, request, session, counter] {
                    // The waiting work is not bound to this object's life, so the pointer is
                    // tested again when the delay is over.
                    if (self)
                        self->conversationUpload(request, session, counter);
                });
            }
            ++*counter;
        });
}

void ConversationUploader::applyReply(const ObjectId &sessionId, const QString &cid,
                                      const QList<QPair<QString, QString>> &messageIds)
{
    auto *session = m_viewContext->object<AIDataChatSession>(sessionId);
    if (!session || session->isDeleted())
        return;
    // The first stored message of a client id wins: oldest first.
    QList<AIDataChatMessage *> messages = session->messages();
    std::stable_sort(messages.begin(), messages.end(),
                     [](const AIDataChatMessage *a, const AIDataChatMessage *b) {
                         // Equal times fall back to the primary key, so the result does not depend
                         // on the order in which messages() lists them.
                         return a->creationTime() != b->creationTime() ? a->creationTime() < b->creationTime()
                                                                       : a->primaryKey() < b->primaryKey();
                     });
    for (const auto &[clientId, serviceId] : messageIds) {
        for (AIDataChatMessage *message : messages) {
            // A returned client id that matches no message, for example one deleted meanwhile, is
            // passed over.
            if (message->messageId() == clientId) {
                message->setMessageId(serviceId);
                break;
            }
        }
    }
    // Set together with the message ids, so that one save stores both.
    session->setMyAipCid(cid);
    m_viewContext->saveData();
}
