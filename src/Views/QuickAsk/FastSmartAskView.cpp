/*
 * Stacks the tip, the input row, the action list and the hint bar, and links them around
 * FastSmartAskModel. Live input filters through to the list's model, while the field's text
 * becomes the manager's search; changes of the manager come back through followSearch. Return, a
 * clicked row and the Run Action hint all end in the input state's return signal, which runs the
 * model's hit action. On a hand-over retire cuts the view off, and the show and hide events tell
 * the model when the box appears and goes.
 */
#include "Views/QuickAsk/FastSmartAskView.h"

#include "Models/QuickAsk/FastSmartAskModel.h"
#include "Models/QuickAsk/QuickActionListModel.h"
#include "Views/Guides/NewUserGuide.h"
#include "Views/QuickAsk/BottomKeyboardShortcutView.h"
#include "Views/QuickAsk/QuickActionListView.h"
#include "Views/QuickAsk/TopPromptView.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/TextInput/AITextField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
constexpr int kFieldHeight = 22;
constexpr int kMaxCharacters = 6000;
constexpr int kImageWidth = 33;
} // namespace

FastSmartAskView::FastSmartAskView(FastSmartSearchManage &manager, ManagedObjectContext *viewContext,
                                   AIUser *user, SettingsStore &defaults, QWidget *parent)
    : QWidget(parent)
    , m_model(new FastSmartAskModel(manager, viewContext, user, defaults, this))
    , m_inputState(new AICustomTextFieldStateData(this))
{
    setObjectName(QStringLiteral("FastSmartAskView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The tip comes when the box shows (it depends on the guide's window then).
    m_tipSlot = new QWidget(this);
    auto *tipLayout = new QVBoxLayout(m_tipSlot);
    tipLayout->setContentsMargins(12, 8, 12, 0);
    m_tipSlot->hide();
    column->addWidget(m_tipSlot);

    m_inputRow = new QWidget(this);
    m_inputRow->setObjectName(QStringLiteral("quickAskInputRow"));
    m_inputRow->setAttribute(Qt::WA_StyledBackground);
    m_inputRow->setFixedHeight(m_model->inputRowHeight());
    ThemedStyleSheet::apply(m_inputRow,
                            QStringLiteral("#quickAskInputRow { border-bottom: 1px solid @mac-bg-b1; }"));
    auto *row = new QHBoxLayout(m_inputRow);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(4);
    auto *image = new QLabel(m_inputRow);
    image->setFixedWidth(kImageWidth);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(
        NamedImage::pixmap(QStringLiteral("orbel_nomal"), {kImageWidth, kImageWidth}, devicePixelRatioF()));
    row->addWidget(image);

    // The state is filled in completely before the field is built on it further down.
    QFont font = m_inputState->font;
    font.setPixelSize(18);
    m_inputState->font = font;
    m_inputState->textColor = QStringLiteral("mac-text-header");
    m_inputState->placeholderString = tr("Type your query or choose a quick action to continue…");
    m_inputState->placeholderColor = QStringLiteral("mac-qa-placeholder");
    m_inputState->maxCharacters = kMaxCharacters;
    // Plain Return only: Qt reports the keypad's Enter as another key, Key_Enter, which is not in
    // this list.
    m_inputState->returnKeyboardShortcuts =
        QList<KeyCombo>{KeyCombo::fromQt(QKeyCombination(Qt::Key_Return))};
    m_field = new AICustomTextField(m_inputState, m_inputRow);
    m_field->setFixedHeight(kFieldHeight);
    row->addWidget(m_field, 1);
    // The outer box holds the row 8 points in from both sides, so its bottom border stops short of
    // the view's edges.
    auto *rowBox = new QHBoxLayout;
    rowBox->setContentsMargins(8, 0, 8, 0);
    rowBox->addWidget(m_inputRow);
    column->addLayout(rowBox);

    m_list = new QuickActionListView(m_model->list(), manager, this);
    column->addWidget(m_list);
    m_hints = new BottomKeyboardShortcutView(*m_model, this);
    column->addWidget(m_hints);

    connect(m_inputState, &AICustomTextFieldStateData::realTimeInputSubject, this,
            [this](const QString &text) { m_model->list().setRealTimeInput(text); });
    connect(m_field, &AICustomTextField::textChanged, this,
            [this](const QString &text) { m_model->manager().setSearch(text); });
    connect(m_inputState, &AICustomTextFieldStateData::returnKeySubject, m_model,
            &FastSmartAskModel::runHitAction);
    connect(m_list, &QuickActionListView::rowClicked, this, &FastSmartAskView::sendReturn);
    connect(m_hints, &BottomKeyboardShortcutView::runActionClicked, this, &FastSmartAskView::sendReturn);
    connect(m_model, &FastSmartAskModel::clearInputRequested, m_inputState,
            &AICustomTextFieldStateData::clear);
    connect(m_model, &FastSmartAskModel::focusRequested, this, &FastSmartAskView::focusInput);
    connect(m_model, &FastSmartAskModel::handingOver, this, &FastSmartAskView::retire);
    connect(&manager, &FastSmartSearchManage::changed, this, &FastSmartAskView::followSearch);
    followSearch();
}

// Stands in for the key: no action is passed along, so what runs is the one the model holds as hit
// at that moment.
void FastSmartAskView::sendReturn()
{
    Q_EMIT m_inputState->returnKeySubject(m_inputState);
}

void FastSmartAskView::followSearch()
{
    m_inputRow->setFixedHeight(m_model->inputRowHeight());
    const QString &search = m_model->manager().search();
    // The test ends a loop: typing "a" sets the search, the manager's change leads back here, and
    // the field already holds "a", so it is not written again.
    if (m_field->text() != search)
        m_field->setText(search);
}

// Called on a hand-over. Once the links received by this view are dropped, later changes of the
// search no longer reach this field, and live input no longer reaches the list.
void FastSmartAskView::retire()
{
    m_model->detach();
    disconnect(&m_model->manager(), nullptr, this, nullptr);
    disconnect(m_inputState, nullptr, this, nullptr);
}

void FastSmartAskView::focusInput()
{
    // A field in no window yet gets no focus.
    AITextField *editor = m_field->field();
    // A request that comes too early is dropped, not kept for later.
    if (editor && editor->window() && editor->window()->isVisible())
        editor->setFocus(Qt::OtherFocusReason);
}

void FastSmartAskView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown pairs the calls, so the model gets one appeared for each disappeared, and shows by
    // the window system count for nothing.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    // Must come before showsTip is read, since the model learns only here whether the guide's
    // window is open.
    m_model->appeared(NewUserGuide::findNewUserGuideWindow() != nullptr);
    // The tip is made once, the first time it is wanted, and later shows only switch its slot on
    // or off.
    if (m_model->showsTip() && !m_tip) {
        m_tip = new TopPromptView(tr("Perfect! You have called out the window! Close it with the same keys."),
                                  m_tipSlot);
        m_tipSlot->layout()->addWidget(m_tip);
    }
    m_tipSlot->setVisible(m_model->showsTip());
}

void FastSmartAskView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_shown)
        return;
    m_shown = false;
    m_model->disappeared();
    // Hidden now, so that the next show does not begin with an old tip before the model has been
    // asked again.
    m_tipSlot->hide();
}
