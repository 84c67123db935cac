/*
 * Lays out the prompt picker and translates between Qt events and its view model. The model
 * decides which prompts show, which is selected and what a click or key does; its signals come
 * back here to reload the rows, repaint them or scroll. The item model holds the prompts and the
 * delegate paints them, while the list view supplies geometry and scrolling. Mouse events on the
 * list's viewport are caught by eventFilter(), which does its own hover and click handling. Keys
 * arrive by two ways, from the editor's controller and from window shortcuts.
 */
#include "Views/Prompts/OrbelBarPromptView.h"

#include "Foundation/KSParameter.h"
#include "Views/Bots/ControllerCaret.h"
#include "Views/Prompts/PromptCellDelegate.h"
#include "Views/Prompts/PromptListItems.h"
#include "Views/QuickAsk/LanguageCodesView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/OnLookChange.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// The header takes 30 + 6 = 36 and the padding 4 above and below, so the picker is 44 taller than
// its list.
constexpr qreal cornerRadius = 12;
constexpr int verticalPadding = 4;
constexpr int headerHeight = 30;
constexpr int headerBottom = 6;
constexpr int headerSide = 16;
} // namespace

// The delegate keeps references to the model and the items, so both must be created before it; the
// member order in the class ensures this. The connections are made before the closing
// reloadRows(), which does the first fill.
OrbelBarPromptView::OrbelBarPromptView(AIUser *user, OrbelBarPromptData &promptData,
                                       AICustomTextEditorController *controller, const QString &searchKey,
                                       DelayScheduler &scheduler, QWidget *parent)
    : QWidget(parent)
    , m_model(new OrbelBarPromptViewModel(user, promptData, searchKey, scheduler, this))
    , m_items(new PromptListItems(this))
    , m_delegate(new PromptCellDelegate(*m_model, *m_items, this))
    , m_list(new QListView(this))
    , m_caret(std::make_unique<ControllerCaret>())
{
    setObjectName(QStringLiteral("OrbelBarPromptView"));
    setFixedWidth(OrbelBarPromptViewModel::width);
    // Without a controller the model gets no editor, and the window shortcuts below are the only
    // keys that reach it.
    if (controller) {
        m_caret->setController(controller);
        m_model->setEditor(m_caret.get());
        connect(controller, &AICustomTextEditorController::keyboardShortcutSubject, m_model,
                [this](const KeyCombo &combo) { m_model->handleEditorKey(combo); });
    }

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("promptPickerHeader"));
    header->setFixedHeight(headerHeight + headerBottom);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(headerSide, 0, headerSide, headerBottom);
    auto *title = new QLabel(tr("Prompts"), header);
    title->setObjectName(QStringLiteral("promptPickerTitle"));
    ThemedStyleSheet::apply(
        title, QStringLiteral("QLabel { color: @mac-text-subtitle; font-size: 12px; font-weight: 400; }"));
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    auto *settings = new ContentButton(header);
    settings->setObjectName(QStringLiteral("promptSettings"));
    settings->setToolTip(tr("Prompt settings"));
    auto *settingsImage = new QHBoxLayout(settings);
    settingsImage->setContentsMargins(0, 0, 0, 0);
    settingsImage->addWidget(new NamedImageLabel(QStringLiteral("grey_setting_icon"), {}, settings));
    // Decided once, at construction: the button does not appear later in a picker that was built
    // without it.
    settings->setVisible(m_model->hasSettingsButton());
    headerRow->addWidget(settings);
    m_settings = settings;
    connect(settings, &QAbstractButton::clicked, m_model, &OrbelBarPromptViewModel::openPromptSettings);

    m_list->setObjectName(QStringLiteral("promptList"));
    m_list->setModel(m_items);
    m_list->setItemDelegate(m_delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    // Clicking or scrolling the list must not take the keyboard from the editor that is driving
    // the picker.
    m_list->setFocusPolicy(Qt::NoFocus);
    // The highlight of a row comes from the model's rowBackground() through the delegate; a
    // selection in the list would be a second, competing state.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Without tracking, move events come only while a button is held, and the hovered row would
    // not follow the pointer.
    m_list->setMouseTracking(true);
    // Holds because the delegate's sizeHint() is the same for every row.
    m_list->setUniformItemSizes(true);
    m_list->setSpacing(0);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    // The viewport, not the list itself, receives the mouse events, so the filter has to sit
    // there.
    m_list->viewport()->installEventFilter(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(m_list);

    // The picker's own keys, while its window has the keyboard.
    for (const Qt::Key key :
         {Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        // Window context lets the keys work whichever widget of the window has the focus; the list
        // itself never takes it.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, m_model,
                [this, key] { m_model->handleShortcut(QKeyCombination(key)); });
    }

    // The list is built when the popover asks for its content. m_languageList is a guarded
    // pointer, so languageList() gives null again once that list has been destroyed.
    m_languagePopover = new KSPopViewModeifer(this, languageListParameters(), [this] {
        auto *list = new LanguageCodesView(m_model->languageListState(), m_model->storageLanguageCode(),
                                           LanguageCode::allCases(), LanguageCodesView::standardShortcuts());
        m_languageList = list;
        return list;
    });
    // The shown flag travels both ways: the model opens and closes the popover, and a popover that
    // closes by itself, as on a click outside the window, reports back to the model.
    connect(m_model, &OrbelBarPromptViewModel::isShowLanguageListChanged, m_languagePopover,
            &KSPopViewModeifer::setIsPresented);
    connect(m_languagePopover, &KSPopViewModeifer::isPresentedChanged, m_model,
            &OrbelBarPromptViewModel::setIsShowLanguageList);

    connect(m_model, &OrbelBarPromptViewModel::visiblePromptsChanged, this, &OrbelBarPromptView::reloadRows);
    connect(m_model, &OrbelBarPromptViewModel::rowsChanged, m_items, &PromptListItems::refresh);
    connect(m_model, &OrbelBarPromptViewModel::selectPromptChanged, m_items, &PromptListItems::refresh);
    connect(&m_model->languageListState(), &LanguageListState::isActivationLanguagesChanged, m_items,
            &PromptListItems::refresh);
    connect(m_model, &OrbelBarPromptViewModel::scrollRequested, this, &OrbelBarPromptView::followSelection);
    // Cached icons carry the text colour of the look they were drawn in, so they are thrown away
    // before the rows repaint.
    OnLookChange::follow(this, [this] {
        m_delegate->clearIcons();
        m_items->refresh();
        update();
    });
    reloadRows();
}

// Defined here because the header only declares ControllerCaret, and deleting it through the
// unique_ptr needs the full type.
OrbelBarPromptView::~OrbelBarPromptView() = default;

KSParameter OrbelBarPromptView::languageListParameters()
{
    KSParameter parameters;
    parameters.id = OrbelBarPromptViewModel::languageListId;
    parameters.space = -LanguageCodesView::shadowRoom;
    parameters.offset = QPointF(0, -23);
    parameters.alignment = KSParameter::Alignment::right;
    parameters.secondAlignment = KSParameter::SecondAlignment::bottomOrRight;
    parameters.popType = KSParameter::PopType::pop;
    parameters.closeWhenOutsideWindowClick = true;
    parameters.closeWhenOutsideArea = false;
    parameters.isFliped = false;
    parameters.inwardContraction = QPointF(0, 0);
    return parameters;
}

LanguageCodesView *OrbelBarPromptView::languageList() const
{
    return m_languageList;
}

// Uses the same pinRect() as the painting, so the clickable area is exactly where the pin is
// drawn. Gives an empty rectangle, which contains no point, for a prompt that is not listed or has
// no pin image.
QRect OrbelBarPromptView::pinButtonRect(const AIPrompt *prompt) const
{
    const QModelIndex index = m_items->indexOf(prompt);
    if (!index.isValid() || !m_model->pinImage(prompt))
        return {};
    return PromptCellDelegate::pinRect(m_list->visualRect(index),
                                       OrbelBarPromptViewModel::isTranslate(prompt));
}

void OrbelBarPromptView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_model->shown();
}

// The height is set before followSelection(), so the scroll is worked out for the list's final
// size. adjustSize() comes last to fit the picker around it.
void OrbelBarPromptView::reloadRows()
{
    const QList<AIPrompt *> visible = m_model->visiblePrompts();
    m_items->setPrompts(visible);
    m_list->setFixedHeight(OrbelBarPromptViewModel::listHeight(int(visible.size())));
    // Forgotten without a rowLeft(), so the next mouse move reports the row under the pointer as
    // newly entered, even if it is the same prompt.
    m_hoverRow = nullptr;
    followSelection();
    adjustSize();
}

// With no selection, or one that is not listed, the index is invalid and the list stays where it
// is. EnsureVisible does not move a row that is already in full view.
void OrbelBarPromptView::followSelection()
{
    const QModelIndex row = m_items->indexOf(m_model->selectPrompt());
    if (row.isValid())
        m_list->scrollTo(row, QAbstractItemView::EnsureVisible);
}

// Reports changes only, the row left before the row entered. From A to B gives rowLeft(A), then
// rowEntered(B); from B to empty space gives rowLeft(B) alone. A prompt deleted while hovered has
// cleared the guarded pointer and is not reported.
void OrbelBarPromptView::setHoverRow(AIPrompt *prompt)
{
    if (prompt == m_hoverRow)
        return;
    if (m_hoverRow)
        m_model->rowLeft(m_hoverRow);
    m_hoverRow = prompt;
    if (prompt)
        m_model->rowEntered(prompt);
}

void OrbelBarPromptView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_model->pointerEntered();
}

// Moves and leaves update the hover and go on to the list, whereas presses, releases and double
// clicks stop here, so the list never acts on a click itself.
bool OrbelBarPromptView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        setHoverRow(
            m_items->prompt(m_list->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint())));
        break;
    case QEvent::Leave:
        setHoverRow(nullptr);
        break;
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton)
            m_pressedRow = m_items->prompt(m_list->indexAt(press->position().toPoint()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *release = static_cast<QMouseEvent *>(event);
        const QPoint at = release->position().toPoint();
        AIPrompt *prompt = m_items->prompt(m_list->indexAt(at));
        // A click needs the left button pressed and released on the same row: pressing on one row
        // and letting go on the next does nothing, and neither does empty space, where the prompt
        // is null.
        const bool sameRow = release->button() == Qt::LeftButton && prompt && prompt == m_pressedRow;
        // Every release ends the press, so a later release cannot be paired with an old one.
        m_pressedRow = nullptr;
        if (!sameRow)
            return true;
        // A press on the pin changes the pin only.
        if (pinButtonRect(prompt).contains(at))
            m_model->setPinned(prompt, !prompt->barPin());
        else
            m_model->rowClicked(prompt);
        return true;
    }
    // Qt sends press, release, double click, release. The double click stores no pressed row, so
    // the second release finds none and the row acts once.
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Only the rounded card is filled. The list and its viewport paint no background of their own, so
// this colour shows behind the rows.
void OrbelBarPromptView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(card, AppPalette::color(QStringLiteral("mac-bg-popup-1")));
}
