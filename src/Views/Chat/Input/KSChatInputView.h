#pragma once

#include "Models/Chat/InputKeywords.h"
#include "Views/Chat/Input/InputUploadImage.h"
#include "Models/Chat/KSChatInputViewModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AICustomTextEditorController;
class AICustomTextEditorView;
class InputPromptView;
class KSChatInputHeaderView;
class WebAccessView;
class AIDataChatSession;
class AIDataContact;
class AIPrompt;
class AIUser;
class QFrame;
class QLabel;
class QVBoxLayout;

// The message input at the foot of a chat, in the main window (`main`) or the side bar (`orbel`): the
// header above a rounded box that holds the attached image, the chosen prompt's chip, the editor of the
// session's draft, the quoted text and the row of controls with the send button. Its state and decisions
// are model()'s; this widget builds what the model says and hands the editor's events to it.
class InputCommandSheets;

class KSChatInputView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool canEndEdit READ canEndEdit WRITE setCanEndEdit NOTIFY canEndEditChanged)
public:
    class KSChatInputStopSendView;
    class QuoteRow;
    class SendButtonView;
    using Environment = KSChatInputViewModel::Environment;

    // What other areas make for the input. Each is asked when its place is built; an empty one leaves its
    // place empty.
    struct Pieces
    {
        // The prompt and mention buttons of the control row; without them their place keeps a 6-point gap.
        std::function<QWidget *(KSChatInputView &input)> promptButtons;
    };
    // The program's pieces, registered at start-up by the areas that make them.
    static Pieces &pieces();

    static constexpr int controlRowHeight = 30;
    static constexpr int noHeaderHeight = 19;

    KSChatInputView(ContentInViewType inView, AIUser *user, AIDataChatSession *session,
                    AIDataContact *contact, QWidget *parent = nullptr);
    KSChatInputView(ContentInViewType inView, AIUser *user, AIDataChatSession *session,
                    AIDataContact *contact, const Environment &environment, QWidget *parent = nullptr);
    ~KSChatInputView() override;

    KSChatInputViewModel *model() const { return m_model; }
    // The prompt sheets over the input's window (the quick-command manager, the prompt form).
    InputCommandSheets *commandSheets() const { return m_commandSheets; }
    AICustomTextEditorController *editorController() const { return m_controller; }
    AICustomTextEditorView *editor() const { return m_editor; }

    // Bound by the owner: whether the editor may give the focus away. Editing sets it false.
    bool canEndEdit() const;
    void setCanEndEdit(bool canEndEdit);

    // The editor's height, 72 to 190.
    double inputminHeight() const { return m_inputminHeight; }
    // Where the bot and prompt lists are anchored, in the editor's coordinates: a line along the input box's
    // top edge from the keyword.
    QRectF popoverAnchor() const;
    // "mac-input-error" over the limit, else "mac-chat-user".
    QString borderColorName() const;
    // Puts the caret into the editor (the "/" key).
    void focusEditor();

    QFrame *box() const { return m_box; }
    // The header, or null while the input shows the 19-point gap in its place.
    KSChatInputHeaderView *header() const;
    InputUploadImage *imageView() const { return m_image; }
    InputPromptView *promptChip() const;
    QuoteRow *quoteRow() const { return m_quoteRow; }
    QWidget *controlRow() const { return m_controlRow; }
    QWidget *promptButtons() const { return m_promptButtons; }
    WebAccessView *webAccess() const { return m_webAccess; }
    QLabel *counter() const { return m_counter; }
    SendButtonView *sendButton() const { return m_sendButton; }

Q_SIGNALS:
    void canEndEditChanged(bool canEndEdit);

private:
    void makeEditor();
    QWidget *makeControlRow();
    // The view's build: reads the model and the store again.
    void refresh();
    void build();
    void refreshHeader();
    void refreshImage();
    void refreshChip();
    void refreshControls();
    void applyKeyLists();
    void editorTextChanged();
    void placePopoverAnchor();
    void notificationPosted(const QString &name, const QVariant &object);

    KSChatInputViewModel *m_model;
    InputCommandSheets *m_commandSheets = nullptr;
    AICustomTextEditorController *m_controller;
    AICustomTextEditorView *m_editor = nullptr;
    QVBoxLayout *m_root;
    QWidget *m_header = nullptr;
    QFrame *m_box;
    QVBoxLayout *m_boxLayout;
    QVBoxLayout *m_stack;
    QWidget *m_editorFrame = nullptr;
    QPointer<InputUploadImage> m_image;
    QPointer<InputPromptView> m_chip;
    QPointer<AIPrompt> m_chipPrompt;
    QuoteRow *m_quoteRow = nullptr;
    QWidget *m_controlRow = nullptr;
    QWidget *m_promptButtons = nullptr;
    QWidget *m_promptButtonsGap = nullptr;
    WebAccessView *m_webAccess = nullptr;
    QLabel *m_counter = nullptr;
    SendButtonView *m_sendButton = nullptr;
    double m_inputminHeight = KSChatInputViewModel::minEditorHeight;
    double m_anchorX = 0; // the lists' left edge in the editor, from the keyword's character
    bool m_headerShown = false;
    bool m_overLimit = false;
    // Set while the editor takes the draft from the store: that is no edit of the user's.
    bool m_settingEditorText = false;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
};
