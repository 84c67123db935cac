/*
 * Turns a finished exchange into two stored messages and, when a service id or the conversation id
 * is missing, an upload. save() finds the user and the default group before it inserts anything,
 * then picks a session, adds question and answer, saves once and only then calls the uploader.
 * promptLanguage() supplies the language for a question asked with the "translate" prompt.
 */
#include "Core/Chat/QuickQueryConversation.h"

#include "Core/Chat/ConversationUploader.h"
#include "Core/QuickAsk/LanguageCode.h"
#include "Foundation/Clock.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

#include <algorithm>

namespace {

AIDataChatMessage *newMessage(ManagedObjectContext *context, ChatSourceObj::SourceType source,
                              const QString &text, const std::optional<QString> &serviceId)
{
    auto *message = context->insert<AIDataChatMessage>();
    message->setMessage(text);
    message->setId(Store::newUuid());
    message->setCreationTime(Store::now());
    message->setSupportApiType(SupportApiObj(SupportApiObj::SupportApiType::defaultApi));
    message->setSourceType(ChatSourceObj(source));
    message->setIsError(false);
    // Without a service id the message's own uuid stands in, so setId() must come first. The
    // uploader later finds the message by this value and replaces it with the service's id.
    message->setMessageId(serviceId.value_or(message->id()));
    return message;
}

// A conversation id is stored only when there is one; "" would go out as "cid" with the next question.
void setCid(AIDataChatSession *session, const QString &cid)
{
    session->setValue(QStringLiteral("myAipCid"), cid.isEmpty() ? QVariant() : QVariant(cid));
}
} // namespace

QuickQueryConversation::QuickQueryConversation(PersistenceController *store, SettingsStore &standardDefaults,
                                               ConversationUploader &uploader)
    : m_store(store)
    , m_defaults(standardDefaults)
    , m_uploader(uploader)
{}

std::optional<QString> QuickQueryConversation::promptLanguage(const QString &question) const
{
    std::optional<LanguageCode> code = LanguageCode::fromRawValue(
        m_defaults.stringValue(SettingsKeys::quickQueryTranslateLanguageCode).value_or(QString()));
    // An unknown code takes the same path as "auto". The suggestion may be none as well, hence the
    // second test below.
    if (!code || *code == LanguageCode::Code::Auto)
        code = LanguageCode::suggestedTarget(question);
    if (!code)
        return std::nullopt;
    return Store::localized(code->englishName());
}

AIDataChatGroup *QuickQueryConversation::save(const Exchange &exchange)
{
    AIUser *user = m_store->currentUser();
    if (!user)
        return nullptr;
    AIDataChatGroup *group = nullptr;
    for (AIDataChatGroup *candidate : user->chatGroups()) {
        if (candidate->localId() == AIDataChatGroup::defaultGroupLocalId) {
            group = candidate;
            break;
        }
    }
    if (!group)
        return nullptr;
    ManagedObjectContext *context = m_store->viewContext();

    QList<AIDataChatSession *> sessions = group->sessions();
    // Newest first, so that first() is the session changed last.
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const AIDataChatSession *a, const AIDataChatSession *b) {
                         return a->modifyTime() > b->modifyTime();
                     });
    AIDataChatSession *session = nullptr;
    // Only the newest session is looked at. An empty one is filled; one that has messages is not
    // continued, and the exchange gets a session of its own.
    if (!sessions.isEmpty() && !sessions.first()->hasMessages())
        session = sessions.first();
    else
        session = AIDataContact::createSession(context, group);
    // Needed for a reused session too: an empty cid clears whatever conversation id it may still
    // hold.
    setCid(session, exchange.cid);

    AIDataChatMessage *question =
        newMessage(context, ChatSourceObj::SourceType::me, exchange.question, exchange.questionMessageId);
    question->setPrompt(exchange.prompt);
    if (exchange.prompt && exchange.prompt->key() == QLatin1String("translate")) {
        if (const std::optional<QString> language = promptLanguage(exchange.question))
            question->setPromptLanguage(*language);
    }
    session->addMessagesObject(question);

    AIDataChatMessage *answer =
        newMessage(context, ChatSourceObj::SourceType::other, exchange.answer, exchange.answerMessageId);
    // After the question, so that time alone orders them.
    answer->setCreationTime(Clock::nowAfter(question->creationTime()));
    answer->setIsError(exchange.isError);
    answer->setRelatedRecipient(group->defaultRobot());
    // An automatic name gives way to the answer's text; a name the user edited stays.
    if (!session->nameEdited())
        session->setName(exchange.answer);
    // Read once, so that group and session carry the same time.
    const double now = Store::now();
    group->setRecentChatTime(now);
    session->setModifyTime(now);
    session->addMessagesObject(answer);
    context->saveData();

    // One gap is enough to send both messages. With question id "q1" and no answer id, the request
    // carries "q1" and the answer's uuid; with both ids and a cid nothing is sent.
    if (!exchange.questionMessageId || !exchange.answerMessageId || exchange.cid.isEmpty()) {
        AINetwork::ConversationUpload::RequestModal request;
        request.messages = {{question->messageId(), question->message(), QStringLiteral("user")},
                            {answer->messageId(), answer->message(), QStringLiteral("assistant")}};
        request.share = false;
        // Each upload gets a fresh counter, so its retries are counted apart from those of other
        // exchanges.
        m_uploader.conversationUpload(request, session->objectID(), std::make_shared<int>(0));
    }
    return group;
}
