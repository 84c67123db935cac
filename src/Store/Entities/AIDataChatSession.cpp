/*
 * Describes a chat session, gives access to its partner and messages, and deletes it while keeping
 * the partner with a current session. The partner stores the id of its current session in
 * chatSessionId, so deleting that session means choosing or creating another before the save.
 * remove() queues this work on the context, while deleteSession() does it directly.
 */
#include "Store/Entities/AIDataChatSession.h"
#include "Foundation/Log/GAEvent.h"
#include "Store/Entities/AIDataChatPeople.h"

#include <QPointer>

#include <algorithm>

#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataContact.h"

EntityDescription AIDataChatSession::description()
{
    // Cascade makes the messages go with their session.
    return {entityName(),
            QString(),
            attributeTable(),
            {{QStringLiteral("chatRecipient"), QStringLiteral("AIDataContact")}},
            {{QStringLiteral("messages"), QStringLiteral("AIDataChatMessage"), QStringLiteral("session"),
              DeleteRule::Cascade}},
            {},
            [] { return new AIDataChatSession; }};
}

AIDataContact *AIDataChatSession::chatRecipient() const
{
    return relatedAs<AIDataContact>(QStringLiteral("chatRecipient"));
}

void AIDataChatSession::setChatRecipient(const AIDataContact *value)
{
    setRelated(QStringLiteral("chatRecipient"), value);
}

QList<AIDataChatMessage *> AIDataChatSession::messages() const
{
    return relatedSetAs<AIDataChatMessage>(QStringLiteral("messages"));
}

bool AIDataChatSession::hasMessages() const
{
    ManagedObjectContext *context = managedObjectContext();
    // Asks for existence instead of loading the messages; a session outside a context reports
    // false.
    return context && context->exists(AIDataChatMessage::fetchRequestForSession(this));
}

void AIDataChatSession::addMessagesObject(AIDataChatMessage *value)
{
    addRelated(QStringLiteral("messages"), value);
}

void AIDataChatSession::removeMessagesObject(AIDataChatMessage *value)
{
    removeRelated(QStringLiteral("messages"), value);
}

AIDataChatPeople *AIDataChatSession::defaultRobot() const
{
    AIDataContact *recipient = chatRecipient();
    return recipient ? recipient->defaultRobot() : nullptr;
}

void AIDataChatSession::deleteSession()
{
    ManagedObjectContext *context = managedObjectContext();
    // A second call on a deleted session ends here, so no further replacement is made.
    if (!context || isDeleted())
        return;
    // The partner and the id are read before the deletion, as both are needed afterwards.
    AIDataContact *recipient = chatRecipient();
    const QString deletedId = id();
    context->deleteObject(this);
    if (!recipient) {
        // A session without a partner is saved too, or its deletion would wait on an unrelated save.
        context->saveData();
        return;
    }
    // Deleting a session that is not the current one leaves the partner's choice alone.
    if (recipient->chatSessionId() == deletedId) {
        QList<AIDataChatSession *> sessions = recipient->sessions();
        std::stable_sort(sessions.begin(), sessions.end(), [](AIDataChatSession *a, AIDataChatSession *b) {
            return a->creationTime() > b->creationTime();
        });
        // Takes the newest remaining session, passing over the deleted one in case it is still
        // listed. With creation times 30 (deleted), 20 and 10, the one from 20 is chosen.
        const auto next = std::find_if(sessions.cbegin(), sessions.cend(),
                                       [&deletedId](AIDataChatSession *s) { return s->id() != deletedId; });
        recipient->setValue(QStringLiteral("chatSessionId"),
                            next == sessions.cend() ? QVariant() : QVariant((*next)->id()));
    }
    // Reached when no session remained, and also when the partner had no current session to begin
    // with.
    if (recipient->value(QStringLiteral("chatSessionId")).isNull())
        AIDataContact::createSession(context, recipient);
    // Saved last, so that the deletion and the new current session are stored together.
    context->saveData();
    Analytics::log(GAEvent::Chat_history_delete);
}

void AIDataChatSession::remove()
{
    if (ManagedObjectContext *context = managedObjectContext()) {
        // The guarded pointer becomes null if the session is destroyed before the block runs,
        // which then does nothing.
        QPointer<AIDataChatSession> self(this);
        context->perform([self] {
            if (self)
                self->deleteSession();
        });
    }
}
