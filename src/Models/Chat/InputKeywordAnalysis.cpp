/*
 * Decides, from the text and caret, whether the input offers bots to mention or prompts to insert,
 * and with which search key. analyze finds the flag nearest the caret and follows that branch
 * alone: bots need a group recipient, prompts a group or a bot that is not role-play. Prompt
 * titles are compared in compact form, directly and in Latin transcription, with the
 * transcriptions cached. The static helpers also serve sending, where pruneMentionedBots drops
 * bots the draft no longer names.
 */
#include "Models/Chat/InputKeywordAnalysis.h"

#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIPrompt.h"
#include "Foundation/Text/StringHelpers.h"
#include "Models/Bots/KSRobotListViewModel.h"

#include <algorithm>

namespace {
// More distinct titles than any user keeps: the cache starts again rather than grow without end.
constexpr qsizetype kMaxCachedTitles = 4096;
} // namespace

InputKeywordAnalysis::InputKeywordAnalysis(Prompts prompts)
    : m_prompts(std::move(prompts))
{}

InputKeywordAnalysis::Result
InputKeywordAnalysis::analyze(const QString &text, qsizetype editingIndex, const AIDataContact *recipient,
                              const QList<QPointer<AIDataChatPeople>> &atRobots) const
{
    const auto at = InputKeywords::keywordAtCaret(mentionFlag, text, editingIndex);
    const auto slash = InputKeywords::keywordAtCaret(promptFlag, text, editingIndex);
    Result result;
    if (!at && !slash)
        return result;
    // Only the flag nearer the caret is looked at; when it opens nothing, neither does the other.
    if (at && (!slash || at->flagRange.end() > slash->flagRange.end())) {
        // With flag ranges ending at 1 for the mention and 6 for the prompt, this branch is
        // skipped and the prompt flag decides.
        result.showBots = shouldShowBotList(*at, recipient, atRobots);
        if (result.showBots)
            result.searchKey = at->Keywords.value_or(QString());
        return result;
    }
    if (!takesPromptCommands(recipient))
        return result;
    // `slash` is set here, since the mention branch has returned in every case without it. A bare
    // flag opens the list unfiltered; with a keyword at least one prompt must match. The search
    // key handed out is the keyword as typed, not its compact form.
    result.showPrompts = !slash->Keywords || hasMatchingPrompt(compact(*slash->Keywords));
    if (result.showPrompts)
        result.searchKey = slash->Keywords.value_or(QString());
    return result;
}

bool InputKeywordAnalysis::takesPromptCommands(const AIDataContact *recipient)
{
    if (dynamic_cast<const AIDataChatGroup *>(recipient))
        return true;
    const auto *bot = dynamic_cast<const AIDataChatPeople *>(recipient);
    if (!bot)
        return false;
    // A bot whose kind cannot be read counts as a role-play bot, as the store reads it.
    const auto type = bot->peopleType();
    return type && type->chatbotType() != PeopleObj::ChatbotType::rolePlayBot;
}

bool InputKeywordAnalysis::shouldShowBotList(const InputKeywords &keywords, const AIDataContact *recipient,
                                             const QList<QPointer<AIDataChatPeople>> &atRobots)
{
    const auto *group = dynamic_cast<const AIDataChatGroup *>(recipient);
    if (!group)
        return false;
    // A bare flag shows the list without looking at the group's members.
    if (!keywords.Keywords)
        return true;
    // A keyword equal to the name of a bot already mentioned is a finished mention, so the list
    // stays closed. The comparison is exact, including case.
    if (isAlreadyMentioned(atRobots, *keywords.Keywords))
        return false;
    return !mentionCandidates(group->people(), *keywords.Keywords).isEmpty();
}

QList<AIDataChatPeople *> InputKeywordAnalysis::mentionCandidates(const QList<AIDataChatPeople *> &bots,
                                                                  const QString &keyword)
{
    return KSRobotListViewModel::filteredRobots(bots, keyword);
}

bool InputKeywordAnalysis::isAlreadyMentioned(const QList<QPointer<AIDataChatPeople>> &bots,
                                              const QString &name)
{
    // The list holds weak pointers, so a bot deleted since it was mentioned is null and is
    // skipped.
    return std::any_of(bots.cbegin(), bots.cend(),
                       [&name](const QPointer<AIDataChatPeople> &bot) { return bot && bot->name() == name; });
}

bool InputKeywordAnalysis::hasMatchingPrompt(const QString &key) const
{
    // Without a prompt source no keyword matches, but a bare flag still shows the list.
    if (!m_prompts)
        return false;
    for (const AIPrompt *prompt : m_prompts()) {
        if (!prompt)
            continue;
        const QString title = compact(prompt->localizedName());
        // Titles are transcribed once and looked up afterwards, as this runs again for each prompt
        // on each analysis. The compact title is the cache key, so a renamed prompt simply gets a
        // new entry.
        auto latin = m_latinTitles.constFind(title);
        if (latin == m_latinTitles.cend()) {
            if (m_latinTitles.size() >= kMaxCachedTitles)
                m_latinTitles.clear();
            // clear() invalidates iterators, so `latin` is taken afresh from insert() before it is
            // used.
            latin = m_latinTitles.insert(title, compact(StringHelpers::latinTranscription(title)));
        }
        if (titleMatches(title, *latin, key))
            return true;
    }
    return false;
}

bool InputKeywordAnalysis::promptMatches(const AIPrompt *prompt, const QString &key)
{
    if (!prompt)
        return false;
    // `key` has to be compact already: "sumu" finds the title "Sum Up", while "Sum U" does not.
    const QString title = compact(prompt->localizedName());
    return titleMatches(title, compact(StringHelpers::latinTranscription(title)), key);
}

bool InputKeywordAnalysis::titleMatches(const QString &title, const QString &latin, const QString &key)
{
    // An empty key matches every title, because contains() is true for an empty string.
    return latin.contains(key) || title.contains(key);
}

QString InputKeywordAnalysis::compact(const QString &text)
{
    // Removes plain spaces only, then lower-cases: "Sum Up" becomes "sumup". Tabs and other white
    // space stay.
    return QString(text).remove(QLatin1Char(' ')).toLower();
}

bool InputKeywordAnalysis::isMentioned(const QString &draft, const QString &name)
{
    // The draft is cut at each flag and a piece only has to begin with the name. "Bob hello"
    // therefore counts for Bob, and so does "Bobby".
    const QStringList pieces = StringHelpers::splitComponents(draft, mentionFlag, false);
    return std::any_of(pieces.cbegin(), pieces.cend(),
                       [&name](const QString &piece) { return piece.startsWith(name); });
}

void InputKeywordAnalysis::pruneMentionedBots(const QString &draft,
                                              QList<QPointer<AIDataChatPeople>> &atRobots)
{
    // A draft without the flag leaves the list as it is, deleted bots included.
    if (!draft.contains(mentionFlag) || atRobots.isEmpty())
        return;
    atRobots.removeIf(
        [&draft](const QPointer<AIDataChatPeople> &bot) { return !bot || !isMentioned(draft, bot->name()); });
}
