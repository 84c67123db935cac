#pragma once

#include <QList>
#include <QString>

#include <optional>

class AIDataChatPeople;
class AIDataChatSession;
class AIDataContact;
class AIPrompt;
class AppContext;
class GlobalStatus;

// The one road by which a chat input's draft leaves it: the rule that refuses sending, and the send action
// that picks the answering bots, hands the draft (with its quote, image or prompt) to the chat engine, counts
// the message for the rating prompt, logs it and clears what belonged to the draft. Main thread; store
// objects of the view context.
class ChatSendAction
{
public:
    static constexpr qsizetype totalCharacters = 6000;

    // What the refusal rule reads.
    struct State
    {
        QString draft;
        bool busy = false;
        // The recipient's quote.
        QString quote;
        bool hasPrompt = false;
        // The draft and the chosen prompt's text use more than 6000 characters.
        bool overLimit = false;
        // The attached image is being uploaded.
        bool imageUploading = false;
    };
    // Sending needs typed text, or a quote with a chosen prompt; never while busy or over the limit.
    static bool sendDisabled(const State &state);
    // The send button, and the send key as well: an image still uploading would be left behind.
    static bool sendRefused(const State &state);

    // The bots a draft goes to.
    struct Recipients
    {
        QList<AIDataChatPeople *> bots;
        // The bots were named with "@".
        bool isAtRobot = false;
        bool isGroup = false;
    };
    // A group chat: the members mentioned in the draft, else its default bot. A bot: the session's own
    // recipient, whichever chat another window shows.
    static Recipients recipients(const AIDataContact *recipient, const QString &draft);
    // "0" followed by ":" and the service id of each bot that has one; the names likewise, without the "0".
    struct RobotIds
    {
        QString robotIds;
        QString names;
    };
    static RobotIds robotIds(const QList<AIDataChatPeople *> &bots);
    // The English name of the recipient's auto-detected language ("" for "auto"); none without one.
    static std::optional<QString> translateLang(const AIDataContact *recipient);

    // What the input hands over.
    struct Draft
    {
        AIDataChatSession *session = nullptr;
        // The input's contact, whose chosen prompt goes with the draft.
        AIDataContact *contact = nullptr;
        AIPrompt *selectedPrompt = nullptr;
        // A list is open over the input.
        bool listShown = false;
        bool useCommand = false;
    };
    enum class Outcome { listShown, busy, noRecipient, noEngine, sent };
    // Sends with the context's chat engine, rating prompt and standard settings; anything but `sent` leaves
    // draft, quote, image and prompt as they were.
    static Outcome sendDraft(const Draft &draft, AppContext &context, GlobalStatus &status);
};
