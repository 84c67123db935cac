#include "Models/Chat/KSChatViewModel.h"

#include "Core/Chat/ChatActions.h"
#include "Core/Chat/ChatStatus.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatSession.h"

#include <algorithm>

namespace {
// The greeting the program places in a group chat's new session.
constexpr qint64 kGreetingFormat = 1;
} // namespace

bool KSChatViewModel::showsClearedContextNotice(const AIDataChatSession *session,
                                                const AIDataContact *contact)
{
    if (!session || !contact || contact->sessions().size() < 2)
        return false;
    const QList<AIDataChatMessage *> messages = session->messages();
    if (messages.isEmpty())
        return true;
    return messages.size() == 1 && dynamic_cast<const AIDataChatGroup *>(contact) &&
           messages.first()->messageFormat() == kGreetingFormat;
}

bool KSChatViewModel::resetStaleChatStatus(AIDataChatSession *session, ChatActions *chatActions)
{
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
    return std::max(0, available - inputPaneMaximum);
}
