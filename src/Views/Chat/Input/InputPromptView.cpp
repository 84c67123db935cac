/*
 * Builds the chip for a chosen prompt and wires it to its view model. User actions such as clicks
 * and editor keys go to the model, and the model's signals update the label and the popover. The
 * model reaches the text editor only through a small adapter owned by this view. The language
 * button, its shortcuts and its list exist for the translate prompt alone, so code that uses them
 * must allow for null.
 */
#include "Views/Chat/Input/InputPromptView.h"

#include "Views/Prompts/KSPromptIcon.h"
#include "Views/QuickAsk/LanguageCodesView.h"
#include "Widgets/Buttons/CloseButton.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/KeyboardShortcutButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/OnLookChange.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

// The chat input's editor as the chip sees it, through the editor's controller.
class InputPromptView::Editor : public InputPromptViewModel::Editor
{
public:
    explicit Editor(AICustomTextEditorController *controller)
        : m_controller(controller)
    {}

    // No value means there is no text view at all, which differs from an empty draft.
    std::optional<QString> text() const override
    {
        QTextEdit *view = textView();
        return view ? std::optional(view->toPlainText()) : std::nullopt;
    }
    void resignFocus() override
    {
        // Clears the focus of whichever widget holds it in the editor's window, not just the
        // editor's own. If nothing there has focus, nothing happens.
        QTextEdit *view = textView();
        if (QWidget *focused = view && view->window() ? view->window()->focusWidget() : nullptr)
            focused->clearFocus();
    }
    void takeFocus() override
    {
        if (QTextEdit *view = textView(); view && view->window())
            view->setFocus(Qt::OtherFocusReason);
    }

private:
    // Covers both a controller that has been deleted and one that has no text view, so callers
    // need a single null test.
    QTextEdit *textView() const { return m_controller ? m_controller->textView() : nullptr; }

    QPointer<AICustomTextEditorController> m_controller;
};

namespace {
QString mainDefaultSheet(int pixelSize)
{
    return QStringLiteral("QLabel { color: @mac-main-default; font-size: %1px; font-weight: 400; "
                          "padding-bottom: 1px; }")
        .arg(pixelSize);
}
} // namespace

// The model is built with a reference to the language state, so m_state must stay declared before
// m_model.
InputPromptView::InputPromptView(AICustomTextEditorController *editorController, AIPrompt *prompt,
                                 AIDataContact *contact, SettingsStore &localStorage, QWidget *parent)
    : QWidget(parent)
    , m_state(new LanguageListState(this))
    , m_editor(std::make_unique<Editor>(editorController))
    , m_model(new InputPromptViewModel(prompt, contact, localStorage, *m_state, this))
{
    setObjectName(QStringLiteral("InputPromptView"));
    // The model is given a plain pointer; ownership stays with m_editor.
    m_model->setEditor(m_editor.get());

    auto *chip = new QWidget(this);
    chip->setObjectName(QStringLiteral("promptChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    // A height of 26 with a 13px radius gives the chip fully round ends, so change the two
    // together.
    chip->setFixedHeight(26);
    ThemedStyleSheet::apply(chip, QStringLiteral("#promptChip { background-color: @mac-bg-3; "
                                                 "border-radius: 13px; }"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);

    m_icon = new KSPromptIcon(prompt, AppPalette::color(QStringLiteral("mac-main-default")), chip);
    // The icon takes its colour of a new look.
    OnLookChange::follow(m_icon, [icon = m_icon] {
        icon->setRenderColor(AppPalette::color(QStringLiteral("mac-main-default")));
    });
    row->addWidget(m_icon);
    m_title = new QLabel(InputPromptViewModel::title(prompt), chip);
    m_title->setObjectName(QStringLiteral("promptTitle"));
    ThemedStyleSheet::apply(m_title, mainDefaultSheet(14));
    row->addWidget(m_title);
    // For other prompts the language members keep their null defaults, which showEvent relies on.
    if (InputPromptViewModel::isTranslate(prompt)) {
        makeLanguageButton(chip);
        row->addWidget(m_languageButton);
    }
    m_closeButton =
        new CloseButton(QStringLiteral("promptClose"),
                        new NamedImageLabel(QStringLiteral("mac-orbel-prompt-x"), {}, chip), {}, chip);
    row->addWidget(m_closeButton);
    connect(m_closeButton, &ContentButton::clicked, m_model, &InputPromptViewModel::closeChip);

    auto *outer = new QHBoxLayout(this);
    // With the chip's 26, the vertical margins make the view 3 + 26 + 1 = 30 high. The stretch
    // after the chip takes the spare width, so the chip stays at the left.
    outer->setContentsMargins(12, 3, 0, 1);
    outer->setSpacing(0);
    outer->addWidget(chip);
    outer->addStretch(1);

    // Without a controller the chip still shows and can be closed, but it receives no editor keys.
    if (editorController)
        connect(editorController, &AICustomTextEditorController::keyboardShortcutSubject, m_model,
                [this](const KeyCombo &combo) { m_model->editorKey(combo); });
}

// Defined here because the unique_ptr needs the complete Editor type to delete it.
InputPromptView::~InputPromptView() = default;

KSParameter InputPromptView::languageListParameters()
{
    KSParameter parameters;
    parameters.space = 0;
    parameters.offset = QPointF(0, -14);
    parameters.alignment = KSParameter::Alignment::top;
    parameters.secondAlignment = KSParameter::SecondAlignment::middle;
    parameters.popType = KSParameter::PopType::pop;
    parameters.closeWhenOutsideWindowClick = true;
    parameters.closeWhenOutsideArea = false;
    parameters.isFliped = false;
    // Taken from the list's own constant, so the outside test follows if the room for the shadow
    // changes.
    parameters.inwardContraction = QPointF(LanguageCodesView::shadowRoom, LanguageCodesView::shadowRoom);
    return parameters;
}

// Creates the language button, its label, the keyboard shortcuts and the popover. Called from the
// constructor after m_state and m_model exist, since it reads the label from the model and
// connects to both.
void InputPromptView::makeLanguageButton(QWidget *chip)
{
    m_languageButton = new ContentButton(chip);
    m_languageButton->setObjectName(QStringLiteral("languageButton"));
    m_languageButton->setFixedHeight(20);
    // Leaves 80 between the two side margins of 8, 96 in all, so short language names do not
    // shrink the button; longer ones can still widen it.
    m_languageButton->setMinimumWidth(80 + 2 * 8);
    ThemedStyleSheet::apply(
        m_languageButton,
        QStringLiteral("#languageButton { background-color: @mac-bg-popup-1; border: 1px solid "
                       "@mac-stroke-2; border-radius: 6px; }"));
    m_languageLabel = new QLabel(m_model->languageLabel(), m_languageButton);
    m_languageLabel->setObjectName(QStringLiteral("languageLabel"));
    ThemedStyleSheet::apply(m_languageLabel,
                            QStringLiteral("QLabel { color: @mac-text-light; font-size: 14px; "
                                           "font-weight: 400; padding-bottom: 1px; }"));
    auto *label = new QHBoxLayout(m_languageButton);
    label->setContentsMargins(8, 0, 8, 0);
    label->setSpacing(0);
    label->addWidget(m_languageLabel);
    label->addStretch(1);
    label->addSpacing(8);
    label->addWidget(new NamedImageLabel(QStringLiteral("mac-orbel-prompt-up"), {}, m_languageButton));

    // Up, Down and Return reach the list while it takes keys and the caret is out of the editor.
    m_shortcuts = onKeyboardShortcuts(
        m_languageButton,
        {QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Return)},
        [this](const QKeySequence &key) {
            // Only the first key of the sequence is passed on. The test comes first because an
            // empty sequence has no key to read.
            if (!key.isEmpty())
                m_model->shortcutKey(key[0]);
        });
    auto enableShortcuts = [this](bool active) {
        for (KeyboardShortcutButton *shortcut : std::as_const(m_shortcuts))
            shortcut->setEnabled(active);
    };
    // The signal below reports only later changes, so the starting state is set by hand. Shortcuts
    // left enabled would compete for Return and the arrows while no list is active.
    enableShortcuts(false);
    connect(m_state, &LanguageListState::isActivationLanguagesChanged, this, enableShortcuts);

    // The list is created when the popover asks for content, so it starts from the language code
    // stored at that time. m_list becomes null again once that list is deleted.
    m_popover = new KSPopViewModeifer(m_languageButton, languageListParameters(), [this] {
        m_list = new LanguageCodesView(*m_state, m_model->storageLanguageCode(), LanguageCode::allCases(),
                                       LanguageCodesView::standardShortcuts());
        return m_list.data();
    });
    connect(m_languageButton, &ContentButton::clicked, m_model, &InputPromptViewModel::languageButtonClicked);
    // This connection and the next form a pair: the model opens and closes the popover, and a
    // popover closed by a click outside reports back. Dropping the second would leave the model
    // believing the list is still open.
    connect(m_model, &InputPromptViewModel::isShowLanguageListChanged, m_popover,
            &KSPopViewModeifer::setIsPresented);
    connect(m_popover, &KSPopViewModeifer::isPresentedChanged, m_model,
            &InputPromptViewModel::setIsShowLanguageList);
    connect(m_model, &InputPromptViewModel::languageLabelChanged, m_languageLabel,
            [this] { m_languageLabel->setText(m_model->languageLabel()); });
}

void InputPromptView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored, and do not refresh the language. Shows made by the program do, so a chip that was
    // hidden for a while catches up.
    if (!event->spontaneous() && m_languageButton)
        m_model->refreshAutoLanguage();
}
