/*
 * Turns a choice in the bot or prompt list into an edit of the draft. A bot replaces the typed
 * mention with its full name, while a prompt is first set on the contact and its keyword is
 * removed once the input model reports the change. Both paths look for the keyword at the input's
 * editing index, so that index has to match the caret before a choice and is read back from the
 * editor after the edit. It also keeps the automatic translate target in step with the typed text.
 */
#include "Models/Chat/KSChatInputPicking.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Core/Chat/ChatPromptLanguage.h"
#include "Core/QuickAsk/LanguageCode.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Chat/InputKeywords.h"
#include "Store/Entities/AIDataChatPeople.h"

namespace {
const QString kMention = QStringLiteral("@");
const QString kPromptFlag = QStringLiteral("/");
} // namespace

KSChatInputPicking::KSChatInputPicking(KSChatInputViewModel &input, Editor &editor, QObject *parent)
    : QObject(parent)
    , m_input(input)
    , m_editor(editor)
    , m_promptData(new OrbelBarPromptData(&input.environment().context.defaults().localStorage(),
                                          OrbelBarPromptData::chatStorageKey, false, true, this))
{
    GlobalStatus &status = input.environment().status;
    // Queued, so the edit runs from the event loop after the code that made the selection has
    // returned. The bot is read only then, which makes it the latest selection.
    connect(
        &status, &GlobalStatus::selectedRobotChanged, this,
        [this] { robotSelected(m_input.environment().status.selectedRobot()); }, Qt::QueuedConnection);
    connect(m_promptData, &OrbelBarPromptData::selectComplete, this, &KSChatInputPicking::promptSelected);
    connect(&input, &KSChatInputViewModel::selectedPromptChanged, this, &KSChatInputPicking::promptChanged);
}

void KSChatInputPicking::replaceKeyword(const QString &flag, const QString &replacement)
{
    const std::optional<InputKeywords> keyword =
        InputKeywords::keywordAtCaret(flag, m_editor.text(), m_input.editingIndex());
    // The caret may have moved or the flag been deleted since the list opened; the draft then
    // stays as it is.
    if (!keyword)
        return;
    // With "hey @bo" and the caret at 7 the range is {4, 3}, so choosing Bob gives "hey @Bob ". A
    // bare "@" is replaced alone, with length 1.
    const InputKeywords::Range range = keyword->replacementRange();
    m_editor.replaceCharacters(int(range.location), int(range.length), replacement,
                               [this] { m_input.skipOnceHandleInputBoxBubbles = true; });
    // The replacement moves the caret, and an old index would make the next keyword search cut the
    // text at the wrong place.
    m_input.setEditingIndex(m_editor.selectionLocation());
}

void KSChatInputPicking::robotSelected(AIDataChatPeople *robot)
{
    // The trailing space sets the name apart from what is typed next. Without a bot only the
    // analysis flag is reset.
    if (robot)
        replaceKeyword(kMention, kMention + robot->name() + QLatin1Char(' '));
    m_input.environment().status.setIsInputAnalyze(false);
}

void KSChatInputPicking::promptSelected(AIPrompt *prompt)
{
    // The keyword is not touched here; promptChanged removes it, so a prompt set on the contact by
    // other means is treated alike.
    if (AIDataContact *contact = m_input.contact())
        contact->setAiprompt(prompt);
    m_input.environment().status.setIsInputAnalyze(false);
}

void KSChatInputPicking::promptChanged()
{
    // The model has mirrored the contact's prompt into selectedPrompt already.
    AIPrompt *prompt = m_input.selectedPrompt();
    if (prompt) {
        m_input.setShowPrompts(false);
        // The chosen prompt is kept on the contact, so its keyword leaves the draft: "hi /tr"
        // becomes "hi ".
        replaceKeyword(kPromptFlag, QString());
    }
    m_input.environment().status.setIsInputAnalyze(false);
    // Dropping a prompt also returns the focus to the editor; only the logging below needs one.
    m_editor.focus();
    if (!prompt)
        return;
    const QString name = prompt->name();
    Analytics::log(GAEvent::main_window_open_shortcut_command, QVariantMap{{QStringLiteral("name"), name}});
    if (m_input.inView() == ContentInViewType::orbel)
        Analytics::logEvent(QStringLiteral("sidebar_use_shortcut_prompt_") + name);
}

void KSChatInputPicking::editorTextChanged(const QString &text)
{
    AIDataContact *contact = m_input.contact();
    AIPrompt *prompt = contact ? contact->aiprompt() : nullptr;
    if (!prompt || prompt->key() != translateKey)
        return;
    const std::optional<QString> stored = m_input.environment().context.defaults().localStorage().stringValue(
        ChatPromptLanguage::settingsKey());
    const QString target = stored.value_or(QString());
    // A missing or empty setting counts as Auto. Any other stored target is fixed, and typing must
    // not change autoLanguage.
    if (!target.isEmpty() && target != LanguageCode(LanguageCode::Code::Auto).rawValue())
        return;
    const std::optional<LanguageCode> suggestion = LanguageCode::suggestedTarget(text);
    // Text that yields no suggestion clears the earlier one, so a language guessed from deleted
    // text does not linger.
    contact->setAutoLanguage(suggestion ? suggestion->rawValue() : QString());
}
