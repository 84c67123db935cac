#pragma once

#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Foundation/Text/KeyShortcutMatcher.h"
#include "Models/Chat/ChatSendAction.h"
#include "Models/Chat/ContentInViewType.h"
#include "Models/Chat/InputKeywordAnalysis.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class AppContext;
class ChatInputCommandSheets;
class ChatActions;
class GlobalStatus;
class LiveFetch;

// The state and decisions of one chat input (KSChatInputView), without widgets: the session's draft and the
// text-change handling with its keyword analysis, the character limit, the lists over the input, the send
// keys, the send rule and action, and the app-wide reactions. The draft, prompt, quote and image live in the
// store (session and contact); this object keeps only what the input itself holds. Main thread.
class KSChatInputViewModel : public QObject
{
    Q_OBJECT
public:
    // What the input reaches of the program (the shared instances in the program, others in tests).
    struct Environment
    {
        AppContext &context;
        GlobalStatus &status;

        static Environment shared();
    };
    // Measures the width in points of a text on one line (the system font at 14 points in the view).
    using TextWidth = std::function<double(const QString &text)>;

    static constexpr qsizetype totalCharacters = ChatSendAction::totalCharacters;
    static constexpr double minEditorHeight = 72;
    static constexpr double maxEditorHeight = 190;

    KSChatInputViewModel(ContentInViewType inView, AIUser *user, AIDataChatSession *session,
                         AIDataContact *contact, const Environment &environment, QObject *parent = nullptr);
    ~KSChatInputViewModel() override;

    ContentInViewType inView() const { return m_inView; }
    AIDataChatSession *session() const { return m_session; }
    AIDataContact *contact() const { return m_contact; }
    // The session's chat partner: whom the draft goes to and whose quote and image go with it.
    AIDataContact *recipient() const;
    const Environment &environment() const { return m_environment; }
    // Where the input's intents go (none without an engine).
    ChatActions *chatActions() const;
    void setTextWidth(TextWidth width) { m_textWidth = std::move(width); }

    // --- The draft --------------------------------------------------------------------------------------
    QString draft() const;
    // The editor's text changed: the session's draft takes it at once (the next save of the store keeps
    // it), then the text-change handling runs.
    void editorTextChanged(const QString &text);
    void handleTextChange(const QString &text);
    // The caret the editor reports after each change; -1 for none.
    int editingIndex() const { return m_editingIndex; }
    void setEditingIndex(int index) { m_editingIndex = index; }
    int preEditingIndex() const { return m_preEditingIndex; }
    // Set just before the input replaces a keyword itself: that one change passes without analysis.
    bool skipOnceHandleInputBoxBubbles = false;
    bool canEndEdit() const { return m_canEndEdit; }
    void setCanEndEdit(bool canEndEdit);

    // User-perceived characters of the draft, and with the chosen prompt's text.
    qsizetype draftCharacters() const;
    qsizetype usedCharacters() const;
    // More than 6000 used characters: the box turns red and sending is refused.
    bool isOverLimit() const;
    // The counter "(6000/6000)" shows once the draft alone reaches the limit.
    bool showsCounter() const;
    // The editor cut a change (a paste) at the limit: the counter says so until the draft is shorter.
    void draftCut();
    bool showsCutNote() const { return m_draftCut && showsCounter(); }

    AIPrompt *selectedPrompt() const { return m_selectedPrompt; }
    // The prompt sheets the input shows (the quick-command manager, the prompt form).
    ChatInputCommandSheets *commandSheets() const { return m_commandSheets; }
    // A file, an id or an upload.
    static bool hasAttachedImage(const AIDataContact *contact);
    // The quote's close button: the contact's quoted text goes, and is saved at once.
    static void clearQuote(AIDataContact *contact);
    bool showsHeader() const;
    bool showsPromptChip() const;
    bool showsPromptButtons() const;
    bool isBusy() const;
    bool useCommand() const { return m_useCommand; }

    // --- Lists over the input ---------------------------------------------------------------------------
    bool showModelRobots() const { return m_showModelRobots; }
    void setShowModelRobots(bool show);
    bool showPrompts() const { return m_showPrompts; }
    void setShowPrompts(bool show);
    // The chip's language list.
    bool isShowLanguageList() const { return m_isShowLanguageList; }
    void setIsShowLanguageList(bool show);
    bool isListShown() const { return m_showModelRobots || m_showPrompts || m_isShowLanguageList; }
    // The keyword of the list shown, as the analysis last published it.
    QString searchKey() const { return m_searchKey; }

    // --- Keys ---------------------------------------------------------------------------------------------
    // The stored send-key setting, read anew at each call.
    bool sendWithModifier() const;
    KeyShortcutMatcher::Shortcuts returnShortcuts() const;
    KeyShortcutMatcher::Shortcuts newlineShortcuts() const;
    // A combination the editor handed over.
    void keyboardShortcut(const KeyCombo &combo);
    // The editor broke the line.
    void newlineShortcut();

    // --- Sending ------------------------------------------------------------------------------------------
    ChatSendAction::State sendState() const;
    bool sendDisabled() const { return ChatSendAction::sendDisabled(sendState()); }
    // The send button and the send key.
    bool sendRefused() const { return ChatSendAction::sendRefused(sendState()); }
    ChatSendAction::Outcome sendDraft();
    void sendButtonClicked();

    // --- App-wide events ----------------------------------------------------------------------------------
    // "transferTextToOrbelName": a (flag, text) pair; with the flag the text becomes the draft.
    void transferText(const QVariant &object);
    // A dropped image is taken only by the input of the window it was dropped on.
    bool takesDropFrom(const QString &windowIdentifier) const;

    // --- Layout numbers -----------------------------------------------------------------------------------
    // The editor's height for the bottom of the caret's line: 18 below it, within 72 to 190.
    static double editorHeight(double caretMaxY);
    // The quote row's least height for the laid-out height of the quoted text.
    static int quoteRowHeight(double textHeight);

Q_SIGNALS:
    // Something the input shows changed (draft, state, prompt, quote, image, lists).
    void changed();
    // The session's draft changed other than through the editor; the editor takes it.
    void draftChanged(const QString &draft);
    void focusEditorRequested();
    void canEndEditChanged(bool canEndEdit);
    void showModelRobotsChanged(bool show);
    void showPromptsChanged(bool show);
    void searchKeyChanged(const QString &key);
    void selectedPromptChanged();

private:
    void analyzeKeywords(const QString &text);
    void sessionChanged(const QString &key);
    void contactChanged(const QString &key);
    void followRecipient();
    void apiConfigsSaved();

    ContentInViewType m_inView;
    QPointer<AIUser> m_user;
    QPointer<AIDataChatSession> m_session;
    QPointer<AIDataContact> m_contact;
    QPointer<AIDataContact> m_followedRecipient;
    Environment m_environment;
    LiveFetch *m_prompts = nullptr;
    ChatInputCommandSheets *m_commandSheets;
    InputKeywordAnalysis m_analysis;
    TextWidth m_textWidth;
    bool m_useCommand = false;
    bool m_hasApiConfig = false;

    // The text the editor shows, as far as this object knows.
    QString m_editorText;
    int m_editingIndex = 0;
    int m_preEditingIndex = 0;
    bool m_canEndEdit = true;
    bool m_draftCut = false;
    QPointer<AIPrompt> m_selectedPrompt;
    bool m_showModelRobots = false;
    bool m_showPrompts = false;
    bool m_isShowLanguageList = false;
    QString m_searchKey;
    // The draft last counted and its count: a keystroke counts a long draft once, not once per reader.
    mutable QString m_countedDraft;
    mutable qsizetype m_countedCharacters = 0;
};
