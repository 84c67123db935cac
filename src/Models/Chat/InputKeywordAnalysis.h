#pragma once

#include "Models/Chat/InputKeywords.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AIDataChatPeople;
class AIDataContact;
class AIPrompt;

// Which list a chat input offers for the text before its caret: the bots of a group chat after "@", the
// prompts after "/". The flag nearer the caret decides; a mention list needs a group chat with a model bot
// whose name holds the keyword, a prompt list a chat that takes prompts and, once a keyword is typed, a
// prompt whose title holds it (spaces ignored, any case, also in the title's Latin transcription). Also the
// clean-up of the mentioned bots before sending. Main thread.
class InputKeywordAnalysis
{
public:
    struct Result
    {
        bool showBots = false;
        bool showPrompts = false;
        // The keyword of the list shown ("" when the caret follows the flag); none when no list is shown.
        std::optional<QString> searchKey;
    };
    // The input's prompts, in their order; asked only when a prompt keyword is typed.
    using Prompts = std::function<QList<AIPrompt *>()>;

    static inline const QString mentionFlag = QStringLiteral("@");
    static inline const QString promptFlag = QStringLiteral("/");

    explicit InputKeywordAnalysis(Prompts prompts);

    // The list for `text` with the caret `editingIndex` UTF-16 units into it (not negative).
    Result analyze(const QString &text, qsizetype editingIndex, const AIDataContact *recipient,
                   const QList<QPointer<AIDataChatPeople>> &atRobots) const;

    // A group chat or a bot that is not a role-play bot: "/" opens the prompt list, the prompt buttons and
    // the chip show.
    static bool takesPromptCommands(const AIDataContact *recipient);
    static bool shouldShowBotList(const InputKeywords &keywords, const AIDataContact *recipient,
                                  const QList<QPointer<AIDataChatPeople>> &atRobots);
    static QList<AIDataChatPeople *> mentionCandidates(const QList<AIDataChatPeople *> &bots,
                                                       const QString &keyword);
    // A bot of `bots` is named exactly `name` (case counts): its mention is complete.
    static bool isAlreadyMentioned(const QList<QPointer<AIDataChatPeople>> &bots, const QString &name);
    // `key`: lower case, no spaces.
    bool hasMatchingPrompt(const QString &key) const;
    static bool promptMatches(const AIPrompt *prompt, const QString &key);
    // A piece of the draft between two "@" begins with the name.
    static bool isMentioned(const QString &draft, const QString &name);
    // Drops the bots whose mention is no longer in the draft (only when the draft holds an "@").
    static void pruneMentionedBots(const QString &draft, QList<QPointer<AIDataChatPeople>> &atRobots);

private:
    static QString compact(const QString &text);
    static bool titleMatches(const QString &title, const QString &latin, const QString &key);

    Prompts m_prompts;
    // Latin transcriptions of prompt titles: ICU's transform costs far more than the comparison.
    mutable QHash<QString, QString> m_latinTitles;
};
