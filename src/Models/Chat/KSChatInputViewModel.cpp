/*
 * Turns editor changes, store notifications and app-wide status into the state one chat input
 * shows. A keystroke enters through editorTextChanged, is written to the session's draft and is
 * then analyzed at the caret, which opens or closes the bot and prompt lists. The caret has to be
 * reported before the text, because the analysis cuts the text there. Changes made elsewhere come
 * back through the propertyChanged handlers, which compare them with a remembered copy so that the
 * input's own writes are not echoed to the editor. Session, contact and user are held weakly and
 * can become null during the input's life.
 */
#include "Models/Chat/KSChatInputViewModel.h"

#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Core/Chat/ChatStatus.h"
#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Models/Chat/ChatInputCommandSheets.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Core/Prompts/PromptQueries.h"
#include "Foundation/Text/PerceivedCharacters.h"
#include "Models/Chat/ChatInputKeys.h"

#include <QVariantList>

namespace {
const QString kUseCommandKey = QStringLiteral("useCommand");
const QString kMainWindowIdentifier = QStringLiteral("KSAppHomeView");
const QString kSideBarIdentifier = QStringLiteral("orbelBar");
constexpr double kCaretLinePadding = 18;
// A quoted text higher than one line of its 12-point type.
constexpr double kOneLineQuoteHeight = 16;
constexpr int kOneLineQuoteRow = 28;
constexpr int kTwoLineQuoteRow = 44;
} // namespace

KSChatInputViewModel::Environment KSChatInputViewModel::Environment::shared()
{
    return {AppContext::shared(), GlobalStatus::shared()};
}

// The analysis gets a callback instead of a list, so it reads the prompts the live fetch holds at
// the time of the call. Without a session, or with one outside a store, m_prompts stays null and
// the callback returns an empty list.
KSChatInputViewModel::KSChatInputViewModel(ContentInViewType inView, AIUser *user, AIDataChatSession *session,
                                           AIDataContact *contact, const Environment &environment,
                                           QObject *parent)
    : QObject(parent)
    , m_inView(inView)
    , m_user(user)
    , m_session(session)
    , m_contact(contact)
    , m_environment(environment)
    , m_commandSheets(new ChatInputCommandSheets(this))
    , m_analysis([this] { return m_prompts ? m_prompts->objectsAs<AIPrompt>() : QList<AIPrompt *>(); })
{
    // Read once: a later change of the stored value does not reach this input. Without group
    // storage the flag stays false.
    if (SettingsStore *group = environment.context.defaults().groupStorage())
        m_useCommand = group->boolValue(kUseCommandKey);
    if (session) {
        // Primed with the stored draft, so that a first notification carrying the same text is not
        // taken for a change from outside.
        m_editorText = session->inputDraft();
        if (ManagedObjectContext *store = session->managedObjectContext())
            m_prompts = new LiveFetch(
                store, PromptQueries::sceneFetchRequest(user, PromptQueries::chatAndAsk()), this);
        connect(session, &ManagedObject::propertyChanged, this, &KSChatInputViewModel::sessionChanged);
    }
    if (contact) {
        m_selectedPrompt = contact->aiprompt();
        connect(contact, &ManagedObject::propertyChanged, this, &KSChatInputViewModel::contactChanged);
    }
    // No notification announces the recipient the session already has, so it is picked up here.
    followRecipient();
    if (user) {
        // Asking the store for the user's configurations at every build would query it at every keystroke.
        // A configuration added or removed belongs to the configuration's row, not the user's: it shows in
        // the user's list once saved here or merged from another context.
        m_hasApiConfig = user->apiConfig();
        if (ManagedObjectContext *store = user->managedObjectContext()) {
            connect(store, &ManagedObjectContext::didSave, this, &KSChatInputViewModel::apiConfigsSaved);
            connect(store, &ManagedObjectContext::didMergeChanges, this,
                    &KSChatInputViewModel::apiConfigsSaved);
        }
    }

    GlobalStatus &status = environment.status;
    connect(&status, &GlobalStatus::inputAtSearchKeyChanged, this, [this] {
        // The copy is taken before the signal, so a slot that calls searchKey() gets the key it
        // was told about.
        m_searchKey = m_environment.status.inputAtSearchKey();
        Q_EMIT searchKeyChanged(m_searchKey);
    });
}

KSChatInputViewModel::~KSChatInputViewModel() = default;

AIDataContact *KSChatInputViewModel::recipient() const
{
    return m_session ? m_session->chatRecipient() : nullptr;
}

void KSChatInputViewModel::apiConfigsSaved()
{
    // Runs after every save or merge of the user's store. Only a flip between having and not
    // having a configuration is signalled, so unrelated saves cause no redraw.
    const bool hasApiConfig = m_user && m_user->apiConfig();
    if (hasApiConfig == m_hasApiConfig)
        return;
    m_hasApiConfig = hasApiConfig;
    Q_EMIT changed();
}

void KSChatInputViewModel::followRecipient()
{
    // The recipient is normally the contact itself; another one is followed for its quote and image.
    AIDataContact *current = recipient();
    // A repeated notification for the same recipient ends here; otherwise each one would add
    // another connection and multiply the changed signals.
    if (current == m_followedRecipient)
        return;
    if (m_followedRecipient)
        disconnect(m_followedRecipient, nullptr, this, nullptr);
    m_followedRecipient = current;
    if (current && current != m_contact)
        connect(current, &ManagedObject::propertyChanged, this, [this] { Q_EMIT changed(); });
}

void KSChatInputViewModel::sessionChanged(const QString &key)
{
    // Only a draft that differs from what the editor is known to show goes back to it. The copy is
    // updated before the signal, so an editor that answers with editorTextChanged does not start a
    // loop.
    if (key == QLatin1String("inputDraft") && m_session && m_session->inputDraft() != m_editorText) {
        m_editorText = m_session->inputDraft();
        Q_EMIT draftChanged(m_editorText);
    }
    if (key == QLatin1String("chatRecipient"))
        followRecipient();
    Q_EMIT changed();
}

void KSChatInputViewModel::contactChanged(const QString &key)
{
    if (key == QLatin1String("aiprompt") && m_contact && m_contact->aiprompt() != m_selectedPrompt) {
        // Updated before the signal, so slots that ask selectedPrompt() or usedCharacters()
        // already work with the new prompt.
        m_selectedPrompt = m_contact->aiprompt();
        Q_EMIT selectedPromptChanged();
    }
    Q_EMIT changed();
}

// --- The draft ------------------------------------------------------------------------------------------

QString KSChatInputViewModel::draft() const
{
    // Reads the store and not m_editorText, so the limits and the send state follow the session.
    // Without a session the draft is empty, whatever the editor holds.
    return m_session ? m_session->inputDraft() : QString();
}

void KSChatInputViewModel::editorTextChanged(const QString &text)
{
    // Has to come before setInputDraft: the notification of that write then finds equal texts in
    // sessionChanged. In the other order the user's own typing would be sent back to the editor as
    // a foreign draft.
    m_editorText = text;
    if (m_session)
        m_session->setInputDraft(text);
    // With a limit of 6000, a cut draft that shrinks to 5999 characters loses the mark, and typing
    // back up to 6000 shows the counter without the cut note.
    if (m_draftCut && !showsCounter())
        m_draftCut = false;
    handleTextChange(text);
}

void KSChatInputViewModel::handleTextChange(const QString &text)
{
    setCanEndEdit(false);
    // With an image attached, or for the one change marked to be skipped, the lists and the search
    // key stay as they are.
    if (!skipOnceHandleInputBoxBubbles && !hasAttachedImage(recipient()))
        analyzeKeywords(text);
    m_preEditingIndex = m_editingIndex;
    m_environment.status.inputDraftChanged.send(true);
    // Reset even when an attached image already prevented the analysis, so the mark covers exactly
    // one change and cannot swallow a later keystroke.
    skipOnceHandleInputBoxBubbles = false;
}

void KSChatInputViewModel::analyzeKeywords(const QString &text)
{
    // Without a caret there is no place to look for a keyword; the lists keep their state.
    if (m_editingIndex == -1)
        return;
    GlobalStatus &status = m_environment.status;
    // An emptied draft mentions nobody. The list is cleared before the analysis because that takes
    // atRobots as an input.
    if (text.isEmpty()) {
        status.atRobots.clear();
        status.setSelectedRobot(nullptr);
    }
    const InputKeywordAnalysis::Result result =
        m_analysis.analyze(text, m_editingIndex, recipient(), status.atRobots);
    if (result.searchKey) {
        status.setIsInputAnalyze(true);
        // Measures only the text before the caret: with the caret at 5 in "hello @ab" that is
        // "hello". The index counts UTF-16 units, as QString::left does. Without a measuring
        // function the width is 0.
        status.setInputTextLength(m_textWidth ? m_textWidth(text.left(m_editingIndex)) : 0);
        // Set last, so whoever reacts to inputAtSearchKeyChanged finds the analysis flag and the
        // width already up to date.
        status.setInputAtSearchKey(*result.searchKey);
    } else {
        status.setIsInputAnalyze(false);
    }
    // Applied with or without a search key, so a result that asks for no list closes one that was
    // open.
    setShowModelRobots(result.showBots);
    setShowPrompts(result.showPrompts);
}

void KSChatInputViewModel::setCanEndEdit(bool canEndEdit)
{
    if (canEndEdit == m_canEndEdit)
        return;
    m_canEndEdit = canEndEdit;
    Q_EMIT canEndEditChanged(canEndEdit);
}

qsizetype KSChatInputViewModel::draftCharacters() const
{
    const QString text = draft();
    // Both cached members start out empty and 0, so an empty draft is right without a count. Any
    // other text is counted once and then served to all readers until it changes.
    if (text != m_countedDraft) {
        m_countedDraft = text;
        m_countedCharacters = PerceivedCharacters::count(text);
    }
    return m_countedCharacters;
}

qsizetype KSChatInputViewModel::usedCharacters() const
{
    return draftCharacters() +
           (m_selectedPrompt ? PerceivedCharacters::count(m_selectedPrompt->prompt()) : 0);
}

// A text has no more characters than UTF-16 units: most keystrokes need no count at all.
bool KSChatInputViewModel::isOverLimit() const
{
    const qsizetype units = draft().size() + (m_selectedPrompt ? m_selectedPrompt->prompt().size() : 0);
    // The cheap sum is checked first. A draft of 5990 units with a prompt of 20 gives 6010 and
    // forces the count; if 15 of the characters are emoji of two units each, the count is 5995 and
    // the text is still within the limit.
    return units > totalCharacters && usedCharacters() > totalCharacters;
}

bool KSChatInputViewModel::showsCounter() const
{
    // Reaching the limit is enough here, while isOverLimit needs more than it: at exactly 6000
    // characters the counter shows and sending is still allowed. The prompt's text is left out.
    return draft().size() >= totalCharacters && draftCharacters() >= totalCharacters;
}

void KSChatInputViewModel::draftCut()
{
    m_draftCut = true;
    Q_EMIT changed();
}

bool KSChatInputViewModel::hasAttachedImage(const AIDataContact *contact)
{
    return contact && (!contact->recentChatImageData().isEmpty() || !contact->recentChatImageId().isEmpty() ||
                       contact->recentChatImageUploading());
}

void KSChatInputViewModel::clearQuote(AIDataContact *contact)
{
    if (!contact)
        return;
    contact->setRecentChatQuoteText(QString());
    if (ManagedObjectContext *store = contact->managedObjectContext())
        store->saveData();
}

bool KSChatInputViewModel::showsHeader() const
{
    return recipient() && m_user && m_hasApiConfig;
}

bool KSChatInputViewModel::showsPromptChip() const
{
    // Asks the contact, which holds the prompt, whereas showsPromptButtons asks the recipient; the
    // two can be different objects.
    return m_contact && m_contact->aiprompt() && InputKeywordAnalysis::takesPromptCommands(m_contact);
}

bool KSChatInputViewModel::showsPromptButtons() const
{
    return InputKeywordAnalysis::takesPromptCommands(recipient());
}

bool KSChatInputViewModel::isBusy() const
{
    return m_session && ChatStatus::isBusy(m_session->chatStatus());
}

// --- Lists ------------------------------------------------------------------------------------------------

void KSChatInputViewModel::setShowModelRobots(bool show)
{
    if (show == m_showModelRobots)
        return;
    // Stored before both signals, so a slot that asks isListShown() or the shortcuts gets the new
    // answer.
    m_showModelRobots = show;
    Q_EMIT showModelRobotsChanged(show);
    Q_EMIT changed();
}

void KSChatInputViewModel::setShowPrompts(bool show)
{
    if (show == m_showPrompts)
        return;
    m_showPrompts = show;
    Q_EMIT showPromptsChanged(show);
    Q_EMIT changed();
}

void KSChatInputViewModel::setIsShowLanguageList(bool show)
{
    if (show == m_isShowLanguageList)
        return;
    m_isShowLanguageList = show;
    Q_EMIT changed();
}

// --- Keys -------------------------------------------------------------------------------------------------

bool KSChatInputViewModel::sendWithModifier() const
{
    return m_environment.context.defaults().localStorage().boolValue(
        SettingsKeys::sendMsgShortcutsKeyCommand);
}

KeyShortcutMatcher::Shortcuts KSChatInputViewModel::returnShortcuts() const
{
    return ChatInputKeys::returnShortcuts(isListShown(), draft().isEmpty(), sendWithModifier());
}

KeyShortcutMatcher::Shortcuts KSChatInputViewModel::newlineShortcuts() const
{
    return ChatInputKeys::newlineShortcuts(isListShown(), sendWithModifier());
}

void KSChatInputViewModel::keyboardShortcut(const KeyCombo &combo)
{
    switch (ChatInputKeys::actionFor(combo, m_contact && m_contact->aiprompt(), m_editorText.isEmpty(),
                                     sendRefused())) {
    case ChatInputKeys::Action::none:
        return;
    case ChatInputKeys::Action::removePrompt:
        // m_selectedPrompt is not touched here: the contact's notification updates it in
        // contactChanged, which also emits selectedPromptChanged.
        m_contact->setAiprompt(nullptr);
        return;
    case ChatInputKeys::Action::closeList:
        // The caret stays where it was, in the editor.
        setShowModelRobots(false);
        setShowPrompts(false);
        return;
    case ChatInputKeys::Action::send:
        sendDraft();
        Analytics::log(GAEvent::main_window_shortcut_key_send_message);
        return;
    }
}

void KSChatInputViewModel::newlineShortcut()
{
    Analytics::log(GAEvent::main_window_shortcut_key_wrap);
}

// --- Sending ----------------------------------------------------------------------------------------------

ChatSendAction::State KSChatInputViewModel::sendState() const
{
    // The state is gathered anew at each call. Quote and upload come from the recipient, the
    // prompt from the contact.
    const AIDataContact *to = recipient();
    ChatSendAction::State state;
    state.draft = draft();
    state.busy = isBusy();
    state.quote = to ? to->recentChatQuoteText() : QString();
    state.hasPrompt = m_contact && m_contact->aiprompt();
    state.overLimit = isOverLimit();
    state.imageUploading = to && to->recentChatImageUploading();
    return state;
}

ChatSendAction::Outcome KSChatInputViewModel::sendDraft()
{
    // This method does not ask sendRefused itself: sendButtonClicked checks it first, and
    // keyboardShortcut passes it to the choice of action.
    return ChatSendAction::sendDraft({m_session, m_contact, m_selectedPrompt, isListShown(), m_useCommand},
                                     m_environment.context, m_environment.status);
}

void KSChatInputViewModel::sendButtonClicked()
{
    if (sendRefused())
        return;
    sendDraft();
    Analytics::log(GAEvent::main_window_send_message);
}

// --- App-wide events --------------------------------------------------------------------------------------

void KSChatInputViewModel::transferText(const QVariant &object)
{
    const QVariantList pair = object.toList();
    // The types are compared exactly, because QVariant would otherwise convert: (true, "Hi") is
    // taken, (1, "Hi") is ignored. The size is tested before at() reads the elements.
    if (object.typeId() != QMetaType::QVariantList || pair.size() != 2 ||
        pair.at(0).typeId() != QMetaType::Bool || pair.at(1).typeId() != QMetaType::QString)
        return;
    if (!pair.at(0).toBool() || !m_session)
        return;
    // m_editorText is left alone on purpose: the difference makes sessionChanged emit
    // draftChanged, which brings the text into the editor.
    m_session->setInputDraft(pair.at(1).toString());
    Q_EMIT focusEditorRequested();
}

bool KSChatInputViewModel::takesDropFrom(const QString &windowIdentifier) const
{
    // Every view type other than main is matched against the side bar's identifier.
    return windowIdentifier ==
           (m_inView == ContentInViewType::main ? kMainWindowIdentifier : kSideBarIdentifier);
}

// --- Layout numbers ---------------------------------------------------------------------------------------

double KSChatInputViewModel::editorHeight(double caretMaxY)
{
    // A caret bottom of 20 gives 38 and is raised to 72, 100 gives 118, and 200 gives 218 and is
    // held at 190.
    return qBound(minEditorHeight, caretMaxY + kCaretLinePadding, maxEditorHeight);
}

int KSChatInputViewModel::quoteRowHeight(double textHeight)
{
    // The comparison is strict: a height of 16 still gets the row of 28, 16.5 gets 44.
    return textHeight > kOneLineQuoteHeight ? kTwoLineQuoteRow : kOneLineQuoteRow;
}

ChatActions *KSChatInputViewModel::chatActions() const
{
    return m_environment.context.chatActions();
}
