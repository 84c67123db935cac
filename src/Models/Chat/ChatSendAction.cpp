/*
 * Decides whether a draft may go out, works out who answers it, and performs the send. sendDraft
 * checks for an open list, a busy session, an engine and a recipient, then builds the engine's
 * draft, hands it over and only afterwards clears the input. The rules on text, length and uploads
 * live in sendRefused and have to be asked beforehand.
 */
#include "Models/Chat/ChatSendAction.h"

#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Core/Chat/ChatActions.h"
#include "Core/Chat/ChatStatus.h"
#include "Core/Chat/ContactAttachments.h"
#include "App/AppContext.h"
#include "App/Links/CommentOnStarLink.h"
#include "App/GlobalStatus.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Core/QuickAsk/LanguageCode.h"
#include "Models/Chat/InputKeywordAnalysis.h"

bool ChatSendAction::sendDisabled(const State &state)
{
    // A draft of blanks counts as empty. It passes with both a quote and a prompt; a quote alone
    // or a prompt alone is not enough.
    if (state.draft.trimmed().isEmpty() && (state.quote.isEmpty() || !state.hasPrompt))
        return true;
    return state.busy || state.overLimit;
}

bool ChatSendAction::sendRefused(const State &state)
{
    return sendDisabled(state) || state.imageUploading;
}

ChatSendAction::Recipients ChatSendAction::recipients(const AIDataContact *recipient, const QString &draft)
{
    // A null recipient fails both casts and gives an empty bot list, which sendDraft reports as
    // noRecipient.
    Recipients result;
    if (const auto *group = dynamic_cast<const AIDataChatGroup *>(recipient)) {
        result.isGroup = true;
        if (draft.contains(InputKeywordAnalysis::mentionFlag))
            result.bots = group->mentionedRobots(draft);
        // isAtRobot is set only when the mentions yield a bot. A draft with the flag but no member
        // found falls back to the default bot and leaves it false.
        if (!result.bots.isEmpty())
            result.isAtRobot = true;
        else if (AIDataChatPeople *bot = group->defaultRobot())
            result.bots = {bot};
        return result;
    }
    if (auto *bot = dynamic_cast<AIDataChatPeople *>(const_cast<AIDataContact *>(recipient)))
        result.bots = {bot};
    return result;
}

ChatSendAction::RobotIds ChatSendAction::robotIds(const QList<AIDataChatPeople *> &bots)
{
    // Two bots with ids 12 and 7, named A and B, give "0:12:7" and ":A:B". A bot without a service
    // id is left out of both strings, so their positions stay aligned.
    RobotIds ids{QStringLiteral("0"), QString()};
    for (const AIDataChatPeople *bot : bots) {
        if (const auto id = bot->systemRobotId()) {
            ids.robotIds += QLatin1Char(':') + *id;
            ids.names += QLatin1Char(':') + bot->name();
        }
    }
    return ids;
}

std::optional<QString> ChatSendAction::translateLang(const AIDataContact *recipient)
{
    if (!recipient)
        return std::nullopt;
    // No recipient and a language value that LanguageCode does not know both give nullopt.
    const auto code = LanguageCode::fromRawValue(recipient->autoLanguage());
    if (!code)
        return std::nullopt;
    return code->englishName();
}

ChatSendAction::Outcome ChatSendAction::sendDraft(const Draft &draft, AppContext &context,
                                                  GlobalStatus &status)
{
    // These early returns come before anything is changed, so a refused draft stays in the input.
    if (draft.listShown)
        return Outcome::listShown;
    AIDataChatSession *session = draft.session;
    if (!session || ChatStatus::isBusy(session->chatStatus()))
        return Outcome::busy;
    ChatActions *actions = context.chatActions();
    if (!actions)
        return Outcome::noEngine;

    // Mentions are matched against the untrimmed draft; only the text handed to the engine is
    // trimmed.
    const QString input = session->inputDraft();
    InputKeywordAnalysis::pruneMentionedBots(input, status.atRobots);
    const QString text = input.trimmed();
    AIDataContact *recipient = session->chatRecipient();
    const Recipients to = recipients(recipient, input);
    // This also covers a null recipient, so the code below may dereference it without a check.
    if (to.bots.isEmpty())
        return Outcome::noRecipient;

    // `ids` is needed twice: its names for the group event, its robotIds for the Chat_sent event.
    const RobotIds ids = robotIds(to.bots);
    // mid(1) drops the leading colon, so ":A:B" is logged as "A:B".
    if (to.isGroup)
        Analytics::log(GAEvent::groupchat_mention_bots,
                       QVariantMap{{QStringLiteral("name"), ids.names.mid(1)}});
    ChatActions::Draft sent;
    sent.session = session;
    sent.text = text;
    sent.bots = to.bots;
    sent.isAtRobot = to.isAtRobot;
    sent.prompt = draft.selectedPrompt;
    sent.translateLang = translateLang(recipient);
    // A quote wins over an image; the image then stays for the next message.
    sent.quote = recipient->recentChatQuoteText();
    if (!sent.quote.isEmpty()) {
        // The quote was copied into `sent` above, so clearing it here does not lose it. The save
        // is explicit because the stored recipient has changed.
        recipient->setRecentChatQuoteText(QString());
        if (ManagedObjectContext *store = recipient->managedObjectContext())
            store->saveData();
    } else {
        sent.imageId = recipient->recentChatImageId();
        sent.imageUrl = recipient->recentChatImageUrl();
        // The stored image is cleared only when both its id and its address were present.
        if (!sent.imageId.isEmpty() && !sent.imageUrl.isEmpty())
            ContactAttachments::shared().clearRecentChatImage(recipient);
    }
    actions->sendDraft(sent);

    CommentOnStarLink::countSentMessage(context.defaults().localStorage(), context.commentOnStar());
    Analytics::log(GAEvent::Chat_sent,
                   QVariantMap{{QStringLiteral("useCommand"),
                                draft.useCommand ? QStringLiteral("true") : QStringLiteral("false")},
                               {QStringLiteral("api"), QStringLiteral("defaultApi")},
                               {QStringLiteral("robotId"), ids.robotIds}});

    // The engine saves when it stores the message; these changes go with its next save.
    session->setInputDraft(QString());
    // The prompt is taken off the contact only after the engine received it through sent.prompt.
    if (draft.contact)
        draft.contact->setAiprompt(nullptr);
    status.setSelectedRobot(nullptr);
    // Mentions belong to one draft; left in place they would count as already mentioned in the
    // next.
    status.atRobots.clear();
    return Outcome::sent;
}
