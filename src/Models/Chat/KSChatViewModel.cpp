/*
 * Answers the chat screen's questions from the store and the running requests, and keeps nothing
 * between calls. The repair of a stale status is the one function here that changes the session.
 */
#include "Models/Chat/KSChatViewModel.h"

#include "Core/Chat/ChatActions.h"
#include "Core/Chat/ChatStatus.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Engine/ManagedObjectContext.h"

#include <algorithm>

namespace {
// The greeting the program places in a group chat's new session.
constexpr qint64 kGreetingFormat = 1;
} // namespace

bool KSChatViewModel::showsClearedContextNotice(const AIDataChatSession *session,
                                                const AIDataContact *contact)
{
    if (!session || !contact || !contact->hasSeveralSessions())
        return false;
    ManagedObjectContext *context = session->managedObjectContext();
    if (!context)
        return false;
    // Asked again after every save: the keys of at most two messages are read, not the conversation.
    const FetchRequest request = AIDataChatMessage::fetchRequestForSession(session);
    // Two is enough to tell the cases apart: 0 shows the notice, 1 needs a look at the message in
    // a group chat, 2 rules the notice out.
    const int count = context->countUpTo(request, 2);
    if (count == 0)
        return true;
    if (count > 1 || !dynamic_cast<const AIDataChatGroup *>(contact))
        return false;
    const QList<ManagedObject *> only = context->execute(request);
    // Count and fetch are separate queries, so the size is checked again before the cast.
    const auto *message = only.size() == 1 ? static_cast<const AIDataChatMessage *>(only.first()) : nullptr;
    return message && message->messageFormat() == kGreetingFormat;
}

bool KSChatViewModel::resetStaleChatStatus(AIDataChatSession *session, ChatActions *chatActions)
{
    // Without a ChatActions object no request counts as running, so a busy status is taken as
    // stale.
    if (!session || (chatActions && chatActions->isAnswering(session)))
        return false;
    if (!ChatStatus::isBusy(session->chatStatus()))
        return false;
    session->setChatStatus(ChatStatus::none);
    if (chatActions)
        chatActions->failPendingAnswers(session);
    return true;
}

int KSChatViewModel::upperPaneMinimumHeight(int available)
{
    // A height of 900 leaves 300; 500 would give -100 and becomes 0.
    return std::max(0, available - inputPaneMaximum);
}
