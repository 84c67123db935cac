/*
 * Builds the chat input: a header over a rounded box that stacks the attached image, the prompt
 * chip, the editor, the quote and the control row. State lives in the KSChatInputViewModel: editor
 * text, shortcuts and clicks go to it, and its changed signal runs refresh(), which calls build()
 * to bring the parts in line. Optional parts are created and deleted there as they are needed. The
 * editor and the control row must exist before the constructor's closing refresh(), since build()
 * uses both.
 */
#include "Views/Chat/Input/KSChatInputView.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Core/Chat/ContactAttachments.h"
#include "Core/Prompts/QuickCommandModel.h"
#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Views/Bots/KSRobotListView.h"
#include "Views/Chat/Image/AttachedImageSource.h"
#include "Views/Chat/Header/HeaderGPTSwitchView.h"
#include "Views/Chat/Header/HeaderModelSelectView.h"
#include "Views/Chat/Image/ImageLargeModifier.h"
#include "Views/Chat/Input/InputCommandSheets.h"
#include "Views/Chat/Input/InputPickerPopovers.h"
#include "Views/Chat/Input/InputPromptView.h"
#include "Views/Chat/Input/InputUploadImage.h"
#include "Views/Chat/Header/KSChatInputHeaderView.h"
#include "Views/Chat/Input/KSChatInputViewQuoteRow.h"
#include "Views/Chat/Input/KSChatInputViewSendButtonView.h"
#include "Views/Chat/Image/LargeImageAlertVeiw.h"
#include "Views/Chat/Header/WebAccessView.h"
#include "Views/QuickAsk/LanguageCodesView.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"
#include "Widgets/TextInput/CaretRect.h"
#include "Widgets/Images/DroppedImage.h"
#include "Widgets/Buttons/KeyboardShortcutButton.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace {
const QString kTransferText = QStringLiteral("transferTextToOrbelName");
constexpr int kStackSpacing = 4;
constexpr int kStackPadding = 6;
constexpr int kEditorTopPadding = 8;
constexpr int kEditorSidePadding = 12;
constexpr int kRowSpacing = 8;
constexpr int kPromptButtonsGap = 6;
constexpr int kSendTrailingPadding = 6;
// The lists open above the input box, from the keyword's character less the editor's padding.
constexpr double kAnchorSide = 100;

// The width of a text in the editor's font, as one block: its widest line. Lines are measured once and
// remembered, so a keystroke in a long draft measures only the line it changed.
class LineWidths
{
public:
    // For a draft of "ab" and "abcd" on two lines the result is the width of "abcd". Typing in the
    // second line then measures only its new wording, while "ab" comes from the map.
    double operator()(const QString &text)
    {
        double widest = 0;
        for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
            const QString key = line.toString();
            auto width = m_widths.constFind(key);
            if (width == m_widths.cend()) {
                // Each wording a line has passed through leaves an entry, so the map is emptied
                // when it reaches 512. This may happen in mid-loop without harm: widest is kept
                // apart, and width is set anew by the insert below.
                if (m_widths.size() >= kMaxLines)
                    m_widths.clear();
                // No wrap flag is passed, so the rectangle's zero width does not break the line
                // and the result is the line's full width.
                width = m_widths.insert(key, m_metrics.boundingRect(QRectF(0, 0, 0, 50), 0, key).width());
            }
            widest = qMax(widest, *width);
        }
        return widest;
    }

private:
    static constexpr qsizetype kMaxLines = 512;
    // The remembered widths hold for this one font, taken when the object is made. A font that
    // could change would need m_widths cleared along with it.
    QFontMetricsF m_metrics{AICustomTextEditorStateData::defaultFont()};
    QHash<QString, double> m_widths;
};

QWidget *gap(int width, int height)
{
    auto *space = new QWidget;
    space->setFixedSize(width, height);
    // Lets mouse events through to whatever lies under the gap.
    space->setAttribute(Qt::WA_TransparentForMouseEvents);
    return space;
}
} // namespace

// One set for the whole program, made at the first call. An entry may be unset: refreshControls()
// tests promptButtons before calling it and then shows no prompt buttons.
KSChatInputView::Pieces &KSChatInputView::pieces()
{
    static Pieces made;
    return made;
}

KSChatInputView::KSChatInputView(ContentInViewType inView, AIUser *user, AIDataChatSession *session,
                                 AIDataContact *contact, QWidget *parent)
    : KSChatInputView(inView, user, session, contact, Environment::shared(), parent)
{}

KSChatInputView::KSChatInputView(ContentInViewType inView, AIUser *user, AIDataChatSession *session,
                                 AIDataContact *contact, const Environment &environment, QWidget *parent)
    : QWidget(parent)
    , m_model(new KSChatInputViewModel(inView, user, session, contact, environment, this))
    , m_controller(new AICustomTextEditorController(this))
    , m_root(new QVBoxLayout(this))
    , m_box(new QFrame)
    , m_boxLayout(new QVBoxLayout(m_box))
    , m_stack(new QVBoxLayout)
{
    setObjectName(QStringLiteral("KSChatInputView"));
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    // The lists are placed by the width of the text before the caret, in the editor's font.
    m_model->setTextWidth(
        [widths = std::make_shared<LineWidths>()](const QString &text) { return (*widths)(text); });

    m_box->setObjectName(QStringLiteral("chatInputBox"));
    ThemedStyleSheet::apply(m_box, QStringLiteral("QFrame#chatInputBox { background: @mac-bg-dark; "
                                                  "border: 1px solid @mac-chat-user; border-radius: 16px; }"
                                                  "QFrame#chatInputBox[overLimit=\"true\"] { "
                                                  "border-color: @mac-input-error; }"));
    m_boxLayout->setContentsMargins(0, 0, 0, 0);
    m_boxLayout->setSpacing(0);
    // "/" from anywhere in the window puts the caret into the editor; typing it in a text input types it.
    onKeyboardShortcut(m_box, QKeySequence(Qt::Key_Slash), [this](const QKeySequence &) { focusEditor(); });
    m_stack->setSpacing(kStackSpacing);
    m_boxLayout->addLayout(m_stack);
    m_root->addWidget(m_box);

    // The order of these calls is the order on screen: editor, quote, control row. The prompt chip
    // comes later and is inserted at index 0, over the editor.
    makeEditor();
    m_quoteRow = new QuoteRow;
    m_quoteRow->setContact(contact);
    m_stack->addWidget(m_quoteRow);
    m_stack->addWidget(makeControlRow());

    connect(m_model, &KSChatInputViewModel::changed, this, &KSChatInputView::refresh);
    // A draft set by the model must not return to it as typing. The flag is raised around
    // setText(), and the textChanged handler in makeEditor() ignores what arrives meanwhile.
    connect(m_model, &KSChatInputViewModel::draftChanged, this, [this](const QString &draft) {
        m_settingEditorText = true;
        m_editor->setText(draft);
        m_settingEditorText = false;
    });
    // The text view is asked for at each request and may be null, in which case the request is
    // dropped.
    connect(m_model, &KSChatInputViewModel::focusEditorRequested, this, [this] {
        if (QWidget *textView = m_controller->textView())
            textView->setFocus(Qt::OtherFocusReason);
    });
    // A change in the model goes to the controller first and is announced to the outside
    // afterwards, so a listener finds the controller up to date.
    connect(m_model, &KSChatInputViewModel::canEndEditChanged, this, [this](bool canEndEdit) {
        m_controller->canEndEdit = canEndEdit;
        Q_EMIT canEndEditChanged(canEndEdit);
    });
    GlobalStatus &status = environment.status;
    // Each change of the text length moves the anchor, so a list opened next starts from the
    // current caret.
    connect(&status, &GlobalStatus::inputTextLengthChanged, this, &KSChatInputView::placePopoverAnchor);
    // The passed value is ignored: the button asks the model, as it did when it was created, so
    // both take the setting from one place.
    status.sendMsgSortcutsChanged.subscribe(
        this, [this](bool) { m_sendButton->setUseDefaultShortCutForSend(m_model->sendWithModifier()); });
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
            &KSChatInputView::notificationPosted);
    ImageLargeModifier::apply(this, inView);
    new InputPickerPopovers(*this, user);
    m_commandSheets = new InputCommandSheets(*m_model->commandSheets(), this, user, contact, QuickCommandModel::shared(), this);
    refresh();
}

KSChatInputView::~KSChatInputView() = default;

void KSChatInputView::makeEditor()
{
    AICustomTextEditorStateData state;
    state.maxCharacters = int(KSChatInputViewModel::totalCharacters);
    state.textColor = QStringLiteral("mac-text-header");
    state.placeholderString = tr("Type a message...");
    state.placeholderColor = QStringLiteral("mac-text-placeholder");
    state.returnKeyboardShortcuts = m_model->returnShortcuts();
    state.newlineKeyboardShortcuts = m_model->newlineShortcuts();
    m_editor = new AICustomTextEditorView(m_controller, state);
    // Filled before textChanged is connected below, so restoring the stored draft is not reported
    // to the model as an edit.
    m_editor->setText(m_model->draft());
    // m_inputminHeight holds the height last applied, not a fixed minimum: editorTextChanged()
    // compares with it and replaces it.
    m_editor->setFixedHeight(qRound(m_inputminHeight));

    m_editorFrame = new QWidget;
    auto *frame = new QVBoxLayout(m_editorFrame);
    frame->setContentsMargins(kEditorSidePadding, kEditorTopPadding, kEditorSidePadding, 0);
    frame->addWidget(m_editor);
    m_stack->addWidget(m_editorFrame);

    connect(m_editor, &AICustomTextEditorView::textChanged, this, [this](const QString &text) {
        if (!m_settingEditorText)
            m_model->editorTextChanged(text);
    });
    connect(m_editor, &AICustomTextEditorView::editingIndexChanged, m_model,
            &KSChatInputViewModel::setEditingIndex);
    // Typing takes two paths: textChanged carries the text to the model, while this signal only
    // has the editor's height worked out again.
    connect(m_controller, &AICustomTextEditorController::changeSubject, this,
            &KSChatInputView::editorTextChanged);
    connect(m_controller, &AICustomTextEditorController::textCut, m_model, &KSChatInputViewModel::draftCut);
    connect(m_controller, &AICustomTextEditorController::keyboardShortcutSubject, m_model,
            [this](const KeyCombo &combo) { m_model->keyboardShortcut(combo); });
    connect(m_controller, &AICustomTextEditorController::newlineKeyboardShortcutSubject, m_model,
            [this] { m_model->newlineShortcut(); });
}

QWidget *KSChatInputView::makeControlRow()
{
    m_controlRow = new QWidget;
    m_controlRow->setObjectName(QStringLiteral("controlRow"));
    m_controlRow->setFixedHeight(controlRowHeight);
    auto *row = new QHBoxLayout(m_controlRow);
    row->setContentsMargins(0, 0, kSendTrailingPadding, 0);
    row->setSpacing(kRowSpacing);
    // Stands in for the prompt buttons at the row's start; refreshControls() shows it exactly when
    // there are none.
    m_promptButtonsGap = gap(kPromptButtonsGap, 1);
    row->addWidget(m_promptButtonsGap);
    // Only the main view gets the mainWindow type; each other ContentInViewType is treated as
    // orbelbar.
    m_webAccess =
        new WebAccessView(m_model->inView() == ContentInViewType::main ? WebAccessViewType::mainWindow
                                                                       : WebAccessViewType::orbelbar,
                          m_model->environment().context.defaults().groupStorage());
    row->addWidget(m_webAccess);
    row->addStretch(1);

    // The counter stands right beside the send button (its trailing padding of -8 takes up the spacing).
    auto *send = new QHBoxLayout;
    send->setSpacing(0);
    m_counter = new QLabel(
        tr("(%1/%2)").arg(KSChatInputViewModel::totalCharacters).arg(KSChatInputViewModel::totalCharacters));
    m_counter->setObjectName(QStringLiteral("characterCounter"));
    QFont small = m_counter->font();
    small.setPixelSize(12);
    small.setWeight(QFont::Normal);
    m_counter->setFont(small);
    ThemedStyleSheet::apply(m_counter, QStringLiteral("QLabel#characterCounter { color: @mac-error; }"));
    send->addWidget(m_counter);
    m_sendButton = new SendButtonView(!m_model->sendRefused(), false, false, m_model->sendWithModifier());
    connect(m_sendButton, &QAbstractButton::clicked, m_model, [this] { m_model->sendButtonClicked(); });
    send->addWidget(m_sendButton);
    row->addLayout(send);
    return m_controlRow;
}

bool KSChatInputView::canEndEdit() const
{
    return m_model->canEndEdit();
}

// Reads the value back from the model instead of passing the argument on, so the controller
// follows what the model really holds.
void KSChatInputView::setCanEndEdit(bool canEndEdit)
{
    m_model->setCanEndEdit(canEndEdit);
    m_controller->canEndEdit = m_model->canEndEdit();
}

QRectF KSChatInputView::popoverAnchor() const
{
    // The box's top edge: a list above it covers none of the draft, the caret or an attached image; it
    // starts at the keyword, never left of the box (over the window's other column).
    const QPoint box = m_editor->mapFrom(m_box, QPoint(0, 0));
    // In the editor's coordinates the box's left edge is negative because of the side padding.
    // With box.x() at -12, an m_anchorX of 40 starts the anchor at 40, and one of -30 is held at
    // -12. The height is 0, so the anchor is a line along the box's top edge.
    return QRectF(std::max<double>(box.x(), m_anchorX), box.y(), kAnchorSide, 0);
}

// Must name the same colours as the two border rules in the constructor's style sheet; a change to
// one needs the other.
QString KSChatInputView::borderColorName() const
{
    return m_overLimit ? QStringLiteral("mac-input-error") : QStringLiteral("mac-chat-user");
}

void KSChatInputView::focusEditor()
{
    QWidget *textView = m_controller->textView();
    // Leaves the focus alone when there is no text view or when it is already its window's focus
    // widget.
    if (!textView || textView->window()->focusWidget() == textView)
        return;
    textView->setFocus(Qt::ShortcutFocusReason);
}

void KSChatInputView::refresh()
{
    // A change made while building (the header storing its group's default bot) builds once more afterwards.
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    m_refreshing = true;
    do {
        // Cleared before build(), so a change during the build sets it again and causes another
        // pass. The loop ends only when a pass changes nothing, so whatever build() writes to the
        // model has to settle.
        m_refreshAgain = false;
        build();
    } while (m_refreshAgain);
    m_refreshing = false;
}

void KSChatInputView::build()
{
    refreshHeader();
    if (m_model->isOverLimit() != m_overLimit) {
        m_overLimit = m_model->isOverLimit();
        m_box->setProperty("overLimit", m_overLimit);
        // A style sheet rule that selects by property is not evaluated again when the property
        // changes; unpolishing and polishing the box makes the border follow overLimit.
        m_box->style()->unpolish(m_box);
        m_box->style()->polish(m_box);
    }
    refreshImage();
    // Has to come after refreshImage(): the stack gives up its top padding when an image view
    // stands over it.
    m_stack->setContentsMargins(0, m_image ? 0 : kStackPadding, 0, kStackPadding);
    refreshChip();
    m_controller->canEndEdit = m_model->canEndEdit();
    applyKeyLists();
    m_editorFrame->layout()->setContentsMargins(
        kEditorSidePadding, m_model->selectedPrompt() ? 0 : kEditorTopPadding, kEditorSidePadding, 0);
    // A missing contact counts as an empty quote, which hides the row.
    const QString quote = m_model->contact() ? m_model->contact()->recentChatQuoteText() : QString();
    m_quoteRow->setText(quote);
    m_quoteRow->setVisible(!quote.isEmpty());
    refreshControls();
}

KSChatInputHeaderView *KSChatInputView::header() const
{
    // The cast is valid only while m_headerShown is true; otherwise m_header is the plain gap
    // widget made in refreshHeader().
    return m_headerShown ? static_cast<KSChatInputHeaderView *>(m_header) : nullptr;
}

InputPromptView *KSChatInputView::promptChip() const
{
    return m_chip;
}

void KSChatInputView::refreshHeader()
{
    const bool wanted = m_model->showsHeader();
    // While the kind of header stays the same, the widget is kept and at most given another
    // partner. On the first build m_header is null, so the code goes on to create one.
    if (m_header && wanted == m_headerShown) {
        // The header follows the session's partner; its selector is made again only for another one.
        KSChatInputHeaderView *shown = header();
        if (shown && shown->model()->contact() != m_model->recipient())
            shown->setChat(m_model->recipient(), m_model->session());
        return;
    }
    // Deleting the widget also takes it out of m_root, and on the first build this deletes null,
    // which does nothing. Both branches below set the pointer again.
    delete m_header;
    m_headerShown = wanted;
    if (wanted) {
        const Environment &environment = m_model->environment();
        m_header = new KSChatInputHeaderView(
            m_model->inView(), m_model->recipient(), m_model->session(), m_controller,
            {environment.status, environment.context.managers(), environment.context.defaults()});
    } else {
        // The gap takes the header's place, so m_header is set after the first build whether a
        // header is wanted or not.
        m_header = gap(0, noHeaderHeight);
        m_header->setObjectName(QStringLiteral("noHeader"));
    }
    m_root->insertWidget(0, m_header);
}

void KSChatInputView::refreshImage()
{
    // Looks at contact(), whereas the header and the web access switch go by recipient().
    const bool attached = KSChatInputViewModel::hasAttachedImage(m_model->contact());
    if (attached && !m_image) {
        m_image = new InputUploadImage(m_model->session(), m_model->contact(), m_model->chatActions());
        // Index 0 of the box's layout comes before m_stack, so the image stands over the chip and
        // the editor.
        m_boxLayout->insertWidget(0, m_image);
    } else if (!attached && m_image) {
        delete m_image;
    }
}

void KSChatInputView::refreshChip()
{
    AIPrompt *prompt = m_model->showsPromptChip() ? m_model->contact()->aiprompt() : nullptr;
    // The same prompt keeps its chip, along with any state the chip holds. When both prompts are
    // null but a chip still exists, the test fails on purpose and the chip is deleted below.
    if (prompt == m_chipPrompt && (prompt || !m_chip))
        return;
    delete m_chip;
    // The language list is opened through the chip's model. Once that chip is deleted it can no
    // longer report the list as closed, so the flag is reset here.
    m_model->setIsShowLanguageList(false);
    m_chipPrompt = prompt;
    if (!prompt)
        return;
    m_chip = new InputPromptView(m_controller, prompt, m_model->contact(),
                                 m_model->environment().context.defaults().localStorage());
    connect(m_chip->model(), &InputPromptViewModel::isShowLanguageListChanged, m_model,
            &KSChatInputViewModel::setIsShowLanguageList);
    m_stack->insertWidget(0, m_chip);
}

void KSChatInputView::refreshControls()
{
    const bool buttons = m_model->showsPromptButtons() && pieces().promptButtons;
    if (buttons && !m_promptButtons) {
        // The factory may return null. The gap then stays visible, and the next build asks the
        // factory again.
        m_promptButtons = pieces().promptButtons(*this);
        if (m_promptButtons)
            static_cast<QHBoxLayout *>(m_controlRow->layout())->insertWidget(0, m_promptButtons);
    } else if (!buttons && m_promptButtons) {
        delete m_promptButtons;
        m_promptButtons = nullptr;
    }
    m_promptButtonsGap->setVisible(!m_promptButtons);
    // An image attached for the recipient disables the web access switch; the build after its
    // removal enables it again.
    m_webAccess->setEnabled(!KSChatInputViewModel::hasAttachedImage(m_model->recipient()));
    m_counter->setVisible(m_model->showsCounter());
    const QString count =
        tr("(%1/%2)").arg(KSChatInputViewModel::totalCharacters).arg(KSChatInputViewModel::totalCharacters);
    m_counter->setText(m_model->showsCutNote()
                           ? tr("Cut at %1 characters %2")
                                 .arg(QLocale().toString(KSChatInputViewModel::totalCharacters), count)
                           : count);
    m_sendButton->setAbled(!m_model->sendRefused());
}

void KSChatInputView::applyKeyLists()
{
    // Read anew at every build: a changed send-key setting applies from the next one.
    auto &state = m_editor->stateData();
    // state refers to the editor's own data, so these assignments take effect there. The
    // controller holds a second copy of both lists, and all four are set together so that editor
    // and controller agree on which keys send and which break the line.
    state.returnKeyboardShortcuts = m_model->returnShortcuts();
    state.newlineKeyboardShortcuts = m_model->newlineShortcuts();
    m_controller->returnKeyboardShortcuts = state.returnKeyboardShortcuts;
    m_controller->newlineKeyboardShortcuts = state.newlineKeyboardShortcuts;
}

void KSChatInputView::editorTextChanged()
{
    auto *textView = m_controller->textView();
    // The controller may have no text view; the editor then keeps its present height.
    if (!textView)
        return;
    const double height = KSChatInputViewModel::editorHeight(caretRect(*textView).bottom());
    // Comparing doubles exactly works here because m_inputminHeight keeps an earlier result of the
    // same function unrounded; only the widget's height is rounded. Equal heights, as for typing
    // within one line, cause no new layout.
    if (height == m_inputminHeight)
        return;
    m_inputminHeight = height;
    m_editor->setFixedHeight(qRound(height));
}

void KSChatInputView::placePopoverAnchor()
{
    auto *textView = m_controller->textView();
    if (!textView)
        return;
    const QRectF caret = caretRect(*textView);
    // Only x matters, so y is passed as 0. Subtracting the scroll offset turns the caret's place
    // in the text into one in the viewport, and screen coordinates then lead from the viewport to
    // the editor.
    const QPoint onScreen = textView->viewport()->mapToGlobal(
        QPoint(qRound(caret.x() - textView->horizontalScrollBar()->value()), 0));
    // With the caret at 150, a scroll offset of 30 and the viewport starting at the editor's left
    // edge, this gives 150 - 30 - 12 = 108.
    m_anchorX = m_editor->mapFromGlobal(onScreen).x() - kEditorSidePadding;
}

void KSChatInputView::notificationPosted(const QString &name, const QVariant &object)
{
    // The object goes to the model unchecked by type or window here, unlike a dropped image below.
    if (name == kTransferText) {
        m_model->transferText(object);
        return;
    }
    // The type is tested along with the name because qvariant_cast would turn an object of
    // another, unconvertible type into a default DroppedImage.
    if (name != DroppedImage::notificationName() || object.metaType() != QMetaType::fromType<DroppedImage>())
        return;
    const DroppedImage drop = qvariant_cast<DroppedImage>(object);
    // Every input hears every drop: only the input of the window it was dropped on takes it.
    if (!drop.textView || !m_model->takesDropFrom(drop.textView->window()->objectName()) ||
        !m_model->contact())
        return;
    // The image goes to the contact's stored attachment and not straight to a widget;
    // refreshImage() makes the view for it in a build that finds it there.
    ContactAttachments::shared().attachRecentChatImage(m_model->contact(),
                                                       AttachedImageSource::from(drop.image),
                                                       ContentInView::isSideBar(m_model->inView()));
}
