/*
 * Turns what the user asks for in a chat into engine calls and keeps no state besides the engine
 * reference. Apart from `sendDraft`, which can carry several bots, the sends start in `request`
 * with a text, a session and one bot, and each method adds what differs. They leave by one of
 * three doors: `send` for a question as typed or quoted, `reAnswer` for a plain question answered
 * again, `postLocalAnswer` for a text made on the device.
 */
#include "Core/Chat/ChatActions.h"

#include "Foundation/Log/GAEvent.h"
#include "Core/Chat/AIChatManage.h"
#include "Core/Chat/ContactAttachments.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"

namespace {
// Turns an empty text into no value, so a question stored without a prompt language is sent
// without one instead of with an empty name.
std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// Null for a missing session and also for a chat with a single bot, since the cast fails on a
// recipient that is no group. Callers need just one null test.
AIDataChatGroup *groupOf(const AIDataChatSession *session)
{
    return session ? dynamic_cast<AIDataChatGroup *>(session->chatRecipient()) : nullptr;
}
} // namespace

ChatActions::ChatActions(AIChatManage &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{}

// `bot` goes in unchecked: a null gives a list with one null entry, not an empty list. The other
// fields keep their defaults until the caller sets them.
ChatSend ChatActions::request(AIDataChatSession *session, const QString &text, AIDataChatPeople *bot) const
{
    ChatSend send;
    send.text = text;
    send.session = session;
    send.chatRecipient = {bot};
    return send;
}

void ChatActions::sendDraft(const Draft &draft)
{
    ChatSend send;
    send.text = draft.text;
    send.session = draft.session;
    send.chatRecipient = draft.bots;
    send.isAtRobot = draft.isAtRobot;
    // A quote wins over an image; an image goes without the prompt.
    if (!draft.quote.isEmpty()) {
        send.quoteText = draft.quote;
    } else if (!draft.imageId.isEmpty() && !draft.imageUrl.isEmpty()) {
        // The image needs both its id and its address. With an id but no address yet, the draft
        // falls through and goes as plain text with its prompt. The early return also keeps
        // `translateLang` out of an image send.
        send.imageId = draft.imageId;
        send.quoteImageUrl = draft.imageUrl;
        m_engine.send(send);
        return;
    }
    send.prompt = draft.prompt;
    send.translateLang = draft.translateLang;
    m_engine.send(send);
}

bool ChatActions::runImageQuickAction(AIDataChatSession *session, AIDataChatPeople *bot, const QString &title,
                                      const QString &imageId, const QString &imageUrl,
                                      std::optional<bool> forceOcr)
{
    if (!session || !bot || imageId.isEmpty() || imageUrl.isEmpty())
        return false;
    ChatSend send = request(session, title, bot);
    send.imageId = imageId;
    send.quoteImageUrl = imageUrl;
    send.forceOcr = forceOcr;
    m_engine.send(send);
    return true;
}

// The branches are tried in order: quoted text, quoted image, plain question. `search` and
// `reAnswer` count in the last one alone; a quoted question goes through `send` and ignores both.
void ChatActions::answerAgain(AIDataChatSession *session, AIDataChatMessage *question, AIDataChatPeople *bot,
                              bool search, bool reAnswer)
{
    if (!session || !question || !bot)
        return;
    AIDataContact *partner = session->chatRecipient();
    if (!question->quoteText().isEmpty()) {
        if (partner) {
            // The partner's own quote is cleared and saved before the send, so it does not stay in
            // the input beside the one being sent again. A partner outside a context has nothing
            // to save to.
            partner->setValue(QStringLiteral("recentChatQuoteText"), QVariant());
            if (ManagedObjectContext *context = partner->managedObjectContext())
                context->saveData();
        }
        ChatSend send = request(session, question->message(), bot);
        send.searchObj = question;
        send.quoteText = question->quoteText();
        send.prompt = question->prompt();
        send.translateLang = nonEmpty(question->promptLanguage());
        // With the flag off, `ChatCompletionRequest` names the bot in `model` and leaves
        // `chatModels` unset.
        send.isAtRobot = false;
        m_engine.send(send);
        return;
    }
    if (!question->quoteImageId().isEmpty() && !question->quoteImageUrl().isEmpty()) {
        // The input's own attachment goes: the quoted image is sent again in its place.
        ContactAttachments::shared().clearRecentChatImage(partner);
        // No prompt is copied here, because `ChatCompletionRequest` drops the prompt of a quoted
        // image.
        ChatSend send = request(session, question->message(), bot);
        send.searchObj = question;
        send.imageId = question->quoteImageId();
        send.forceOcr = question->quoteImageOcr();
        send.quoteImageUrl = question->quoteImageUrl();
        send.isAtRobot = false;
        m_engine.send(send);
        Analytics::log(GAEvent::chat_answeragain_clicked);
        return;
    }
    // The mentions come out because the text may name another bot than the one answering now:
    // "@Bard hello" goes to `bot` as "hello".
    ChatSend send = request(session, withoutMentions(session, question->message()), bot);
    send.searchObj = question;
    send.prompt = question->prompt();
    m_engine.reAnswer(send, search, reAnswer);
}

void ChatActions::answerWithBot(AIDataChatSession *session, AIDataChatMessage *question, AIDataChatPeople *bot)
{
    if (!session || !question || !bot)
        return;
    // The same send as the last branch of `answerAgain`, with both flags off.
    ChatSend send = request(session, withoutMentions(session, question->message()), bot);
    send.searchObj = question;
    send.prompt = question->prompt();
    m_engine.reAnswer(send, false, false);
}

AIDataChatPeople *ChatActions::memberOfKind(const AIDataChatSession *session, const QString &kind)
{
    AIDataChatGroup *group = groupOf(session);
    if (!group || (kind != QLatin1String("claude2") && kind != QLatin1String("gpt-4")))
        return nullptr;
    // The check above leaves two possible kinds, so whatever is not "claude2" is "gpt-4" here. A
    // new kind has to be added in both places.
    const PeopleObj::ChatbotType wanted =
        kind == QLatin1String("claude2") ? PeopleObj::ChatbotType::claude2Bot : PeopleObj::ChatbotType::gpt4Bot;
    const QList<AIDataChatPeople *> members = group->people();
    for (AIDataChatPeople *member : members) {
        // A member without a people type is skipped; among several that match, the first in the
        // group's order wins.
        const std::optional<PeopleObj> people = member->peopleType();
        if (people && people->chatbotType() == wanted)
            return member;
    }
    return nullptr;
}

bool ChatActions::compare(AIDataChatSession *session, AIDataChatMessage *question, const QString &kind)
{
    // A null session or a chat that is no group gives no member either, so this one test covers
    // them.
    AIDataChatPeople *member = memberOfKind(session, kind);
    if (!member)
        return false;
    answerWithBot(session, question, member);
    return true;
}

bool ChatActions::askQuestionLink(AIDataChatSession *session, const QString &question)
{
    // A missing session, partner or default bot each end as a null `bot`, which the check below
    // catches together with an empty question.
    AIDataContact *partner = session ? session->chatRecipient() : nullptr;
    AIDataChatPeople *bot = partner ? partner->defaultRobot() : nullptr;
    if (!bot || question.isEmpty())
        return false;
    m_engine.send(request(session, question, bot));
    return true;
}

void ChatActions::postGreeting(AIDataChatSession *session, AIDataChatPeople *bot, const QString &greeting)
{
    m_engine.postLocalAnswer(request(session, greeting, bot));
}

AIDataChatGroup *ChatActions::saveQuickQueryConversation(const QuickQueryConversation::Exchange &exchange)
{
    return m_engine.saveQuickQueryConversation(exchange);
}

void ChatActions::stop(AIDataChatSession *session)
{
    m_engine.stopGenerating(session);
}

bool ChatActions::isAnswering(const AIDataChatSession *session) const
{
    return session && m_engine.currentSessions().contains(session->id());
}

void ChatActions::failPendingAnswers(AIDataChatSession *session)
{
    m_engine.failPendingAnswers(session);
}

QString ChatActions::withoutMentions(const AIDataChatSession *session, const QString &text)
{
    AIDataChatGroup *group = groupOf(session);
    if (!group)
        return text;
    // Each "@" + name is removed wherever it stands, with case respected. Only the ends are
    // trimmed: "ask @Bard now" becomes "ask  now", with both inner spaces kept.
    QString result = text;
    const QList<AIDataChatPeople *> members = group->people();
    for (const AIDataChatPeople *member : members) {
        // A member without a name would take every "@" with it.
        if (!member->name().isEmpty())
            result.remove(QLatin1Char('@') + member->name());
    }
    return result.trimmed();
}
