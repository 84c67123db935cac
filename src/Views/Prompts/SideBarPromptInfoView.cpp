/*
 * Builds the prompt sheet once in the constructor and then keeps it in step with its view model.
 * Edits and clicks go to the model, and its changed signal runs refresh, which writes the whole
 * state back to the widgets. The delete widgets exist only when the model allowed deletion at
 * construction, so refresh tests m_delete before it touches them. The sheet does not close itself:
 * the model's closeRequested is passed on as the sheet's own signal for the owner to act on.
 */
#include "Views/Prompts/SideBarPromptInfoView.h"

#include "Foundation/KSParameter.h"
#include "Models/Prompts/SideBarPromptInfoViewModel.h"
#include "Views/Common/CounterField.h"
#include "Views/Prompts/DeleteConfirmButtons.h"
#include "Widgets/Buttons/CloseButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Images/LoadingView.h"
#include "Widgets/KSAlertView.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/PixelFont.h"
#include "Widgets/Style/PlainLabel.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
constexpr int sheetWidth = 320;

void follow(CounterField *field, const QString &text, int limit)
{
    // The model cuts at the limit; the field follows when it did.
    field->setText(text);
    // Counted from the model's text, not from what was typed, so the counter agrees with the field
    // after a cut.
    field->setCounter(SideBarPromptInfoViewModel::counterText(text, limit),
                      SideBarPromptInfoViewModel::counterColor(text, limit));
}
} // namespace

SideBarPromptInfoView::SideBarPromptInfoView(AIPrompt *command, bool readOnly, QuickCommandModel &model,
                                             QWidget *parent)
    : QWidget(parent)
    , m_model(new SideBarPromptInfoViewModel(command, readOnly, model, this))
    , m_content(new QWidget(this))
{
    setObjectName(QStringLiteral("sideBarPromptInfoView"));
    setFixedWidth(sheetWidth);
    const bool viewOnly = m_model->readOnly();
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // Everything but the close button and the alert goes into m_content, so refresh can disable it
    // under an alert while those two still take clicks.
    stack->addWidget(m_content);

    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 18, 24, 16);
    column->setSpacing(0);
    m_title = plainLabel(m_model->title(), pixelFont(18, QFont::Medium),
                         QStringLiteral("setting-sidebar-text"), m_content);
    m_title->setObjectName(QStringLiteral("infoTitle"));
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    column->addSpacing(8);

    // Titles 14 bold without a mark over "mac-bg-1" boxes; a preset shows its text greyed, without counters.
    CounterField::Setup name;
    name.title = tr("Prompt Name");
    name.required = false;
    name.titleHeight = 0;
    name.titleSize = 14;
    name.titleWeight = QFont::Bold;
    name.titleColour = QStringLiteral("mac-text-header");
    name.titleGap = 8;
    name.textSize = 14;
    name.textColour = viewOnly ? QStringLiteral("mac-text-subtitle") : QStringLiteral("mac-text-header");
    name.boxColour = QStringLiteral("mac-bg-1");
    name.boxRadius = 8;
    name.readOnly = viewOnly;
    name.placeholder = tr("Name your prompt");
    name.maxCharacters = SideBarPromptInfoViewModel::nameLimit;
    name.boxHeight = 38;
    name.textMargins = {8, 8, 8, 8};
    name.counterInset = 0;
    m_name = new CounterField(CounterField::Lines::one, name, m_content);
    column->addWidget(m_name);

    column->addSpacing(6);
    // Starts as a copy, so the colours, title style and read-only flag set above hold for both
    // fields; only what differs is set again below.
    CounterField::Setup prompt = name;
    prompt.title = tr("Prompt Content");
    prompt.placeholder = tr("Content of prompt");
    prompt.maxCharacters = SideBarPromptInfoViewModel::promptLimit;
    prompt.boxHeight = 130;
    prompt.textMargins = {8, 8, 8, 0};
    prompt.counterInset = 8;
    m_prompt = new CounterField(CounterField::Lines::many, prompt, m_content);
    column->addWidget(m_prompt);

    column->addSpacing(16);
    m_bottomBar = new QWidget(m_content);
    m_bottomBar->setObjectName(QStringLiteral("infoBottomBar"));
    auto *bar = new QHBoxLayout(m_bottomBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    // Asked once, here: without it m_delete, its spinner and the confirmation stay null for the
    // sheet's whole life.
    if (m_model->canDelete()) {
        bar->addSpacing(12);
        m_delete = new QPushButton(tr("Delete"), m_bottomBar);
        m_delete->setObjectName(QStringLiteral("infoDelete"));
        // refresh casts this effect without a null test, so it must be in place before the first
        // refresh.
        m_delete->setGraphicsEffect(new QGraphicsOpacityEffect(m_delete));
        ThemedStyleSheet::apply(m_delete, QStringLiteral("QPushButton { border: none; color: @mac-error; "
                                                         "font-size: 14px; font-weight: 600; }"));
        // A sibling of the button, not its child: the opacity effect covers children too and would
        // hide the spinner together with the text. It is in no layout, so refresh places it by
        // hand.
        m_deleteSpinner = new LoadingView(QStringLiteral("loading_red"), QSize(12, 12), m_bottomBar);
        m_deleteSpinner->hide();
        bar->addWidget(m_delete);
        KSParameter parameters;
        parameters.alignment = KSParameter::Alignment::bottom;
        parameters.space = 4;
        parameters.closeWhenOutsideWindowClick = true;
        m_confirmation = new KSPopViewModeifer(m_delete, parameters, [this] { return makeConfirmation(); });
        connect(m_delete, &QPushButton::clicked, m_confirmation,
                [this] { m_confirmation->setIsPresented(true); });
    }
    bar->addStretch();
    m_cancel = new QPushButton(tr("Cancel"), m_bottomBar);
    m_cancel->setObjectName(QStringLiteral("infoCancel"));
    ThemedStyleSheet::apply(m_cancel, QStringLiteral("QPushButton { border: none; color: @mac-text-subtitle; "
                                                     "font-size: 14px; font-weight: 600; }"));
    bar->addWidget(m_cancel);
    bar->addSpacing(16);
    m_commit = new QPushButton(m_model->commitText(), m_bottomBar);
    m_commit->setObjectName(QStringLiteral("infoCommit"));
    m_commit->setFixedHeight(32);
    // A child of the button, so the button's opacity applies to it as well; refresh keeps that at
    // 1 while a request runs.
    m_commitSpinner = new LoadingView(QStringLiteral("circle"), QSize(20, 20), m_commit);
    m_commitSpinner->hide();
    bar->addWidget(m_commit);
    column->addWidget(m_bottomBar);
    if (viewOnly) {
        // Present, keeping the sheet's height, but not seen and not reached.
        auto *clear = new QGraphicsOpacityEffect(m_bottomBar);
        clear->setOpacity(0);
        m_bottomBar->setGraphicsEffect(clear);
        m_bottomBar->setEnabled(false);
    }
    connect(m_cancel, &QPushButton::clicked, m_model, &SideBarPromptInfoViewModel::close);
    connect(m_commit, &QPushButton::clicked, m_model, &SideBarPromptInfoViewModel::commit);

    // Outside the layouts, in the top left corner, and made after m_content so that it is stacked
    // above it. For a preset it is the one button left that closes the sheet, as the bar with
    // Cancel is disabled.
    auto *close = new CloseButton(QStringLiteral("infoClose"),
                                  new NamedImageLabel(QStringLiteral("x_alert"), QSize(20, 20), this),
                                  QSize(44, 44), this);
    close->move(0, 0);
    connect(close, &QAbstractButton::clicked, m_model, &SideBarPromptInfoViewModel::close);

    // The model holds the texts; refresh copies them back on changed, so a text the model has cut
    // replaces what was typed.
    connect(m_name, &CounterField::textChanged, m_model, &SideBarPromptInfoViewModel::setName);
    connect(m_prompt, &CounterField::textChanged, m_model, &SideBarPromptInfoViewModel::setPrompt);
    connect(m_model, &SideBarPromptInfoViewModel::changed, this, &SideBarPromptInfoView::refresh);
    connect(m_model, &SideBarPromptInfoViewModel::closeRequested, this,
            &SideBarPromptInfoView::closeRequested);
    // The signals tell only of later changes, so the first state is copied here. It comes last
    // because refresh uses the fields, the buttons and their spinners without asking whether they
    // exist.
    refresh();
}

// Nothing is deleted by hand: the model and the widgets are children of the sheet, directly or
// through m_content, and go with it.
SideBarPromptInfoView::~SideBarPromptInfoView() = default;

// Content factory for the delete popover. The card is returned without a parent, so it belongs to
// whoever receives it. Its handlers read m_confirmation only when a button is clicked, by which
// time the constructor has set it.
QWidget *SideBarPromptInfoView::makeConfirmation()
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("infoDeleteConfirmation"));
    ThemedStyleSheet::apply(card, QStringLiteral("#infoDeleteConfirmation { background: @mac-avatar-bg; }"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(14);
    auto *question = new QHBoxLayout;
    question->setSpacing(6);
    question->addStretch();
    question->addWidget(new NamedImageLabel(QStringLiteral("alert-circle"), QSize(16, 16), card));
    question->addWidget(
        plainLabel(tr("Are you sure?"), pixelFont(14), QStringLiteral("mac-text-header"), card));
    question->addStretch();
    column->addLayout(question);
    auto *buttons = new DeleteConfirmButtons(card);
    column->addWidget(buttons);
    connect(buttons, &DeleteConfirmButtons::cancelled, this,
            [this] { m_confirmation->setIsPresented(false); });
    connect(buttons, &DeleteConfirmButtons::confirmed, this, [this] {
        // The confirmation goes at once, before the answer.
        m_model->confirmDelete();
        m_confirmation->setIsPresented(false);
    });
    return card;
}

// Copies the whole state, whichever part changed, so it can run any number of times; what it
// creates (the opacity effect, the alert) is therefore tested for first.
void SideBarPromptInfoView::refresh()
{
    follow(m_name, m_model->name(), SideBarPromptInfoViewModel::nameLimit);
    follow(m_prompt, m_model->prompt(), SideBarPromptInfoViewModel::promptLimit);

    const bool process = m_model->isProcess();
    m_commit->setEnabled(m_model->canCommit());
    // While a request runs the text turns clear and the spinner shows over it.
    ThemedStyleSheet::apply(
        m_commit,
        QStringLiteral("QPushButton { border: none; border-radius: 16px; background: @mac-main-default; "
                       "color: @%1; font-size: 14px; font-weight: 600; padding: 0 24px; }"
                       "QPushButton:disabled { color: @%1; }")
            .arg(process ? QStringLiteral("clear") : QStringLiteral("mac-text-userchat")));
    // setGraphicsEffect destroys the effect it replaces, so one is made on the first run and
    // reused.
    if (!m_commit->graphicsEffect())
        m_commit->setGraphicsEffect(new QGraphicsOpacityEffect(m_commit));
    // Two kinds of disabled look different: with nothing to commit the button fades to 0.5, while
    // a running request keeps it at 1.0 so that the spinner inside is not dimmed.
    static_cast<QGraphicsOpacityEffect *>(m_commit->graphicsEffect())
        ->setOpacity(m_model->canCommit() || process ? 1.0 : 0.5);
    m_commitSpinner->setVisible(process);
    // Centres the 20 point spinner in the button's own coordinates: at the fixed height of 32 it
    // lies (32 - 20) / 2 = 6 from the top.
    if (process)
        m_commitSpinner->move((m_commit->width() - 20) / 2, (m_commit->height() - 20) / 2);

    if (m_delete) {
        const bool deleting = m_model->isDeleting();
        // Zero opacity, unlike hide(), keeps the button's place in the row, which the spinner's
        // position below is taken from. A clear button would still take clicks, hence the
        // disabling.
        static_cast<QGraphicsOpacityEffect *>(m_delete->graphicsEffect())->setOpacity(deleting ? 0 : 1);
        m_delete->setEnabled(!deleting);
        m_deleteSpinner->setVisible(deleting);
        // Button and spinner share the bar as parent, so the button's geometry can be used as it
        // is; 6 is half the spinner's 12. A button at x 12, 60 wide, has its centre at 41 and the
        // spinner starts at 35.
        if (deleting)
            m_deleteSpinner->move(m_delete->geometry().center() - QPoint(6, 6));
    }

    const bool error = m_model->showProcessError();
    m_content->setEnabled(!error);
    // Refreshes that come while the same error stands keep the alert that is already up instead of
    // stacking another.
    if (error && !m_alert) {
        // The alert's callback only clears the error in the model; the next refresh without an
        // error takes the alert down.
        m_alert = new KSAlertView(
            KSAlertView::Metrics::sideBar(), QStringLiteral("warning-small"), m_model->processError(),
            std::nullopt, std::nullopt, std::nullopt, {}, {}, [this] { m_model->dismissError(); }, this);
        // The title wraps: the card's height follows its width.
        const int alertWidth = m_alert->width();
        m_alert->resize(alertWidth, m_alert->hasHeightForWidth() ? m_alert->heightForWidth(alertWidth)
                                                                 : m_alert->sizeHint().height());
        // An alert taller than the sheet keeps its top in view: in a sheet 300 high, one of 340
        // would start at -20 and is put at 0.
        m_alert->move((width() - m_alert->width()) / 2, qMax(0, (height() - m_alert->height()) / 2));
        m_alert->show();
        m_alert->raise();
    } else if (!error && m_alert) {
        // This refresh may be running from the alert's own callback, so the alert must not be
        // destroyed while it is still on the call stack. The pointer is cleared at once so that a
        // new error builds a new alert.
        m_alert->deleteLater();
        m_alert = nullptr;
    }
}

void SideBarPromptInfoView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(rect()), 12, 12);
    // The colour is looked up at each paint, so a change of look needs no more than a repaint.
    painter.fillPath(sheet, AppPalette::color(QStringLiteral("mac-bg-3")));
}

void SideBarPromptInfoView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimising, and do
    // not count as the sheet being opened.
    if (!event->spontaneous())
        m_model->shown();
}

void SideBarPromptInfoView::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the topmost: the alert, the confirmation, then the sheet.
    if (event->key() == Qt::Key_Escape) {
        // The alert is closed through the model, so that the error goes with it; removing only the
        // widget would let the next refresh bring it back.
        if (m_model->showProcessError())
            m_model->dismissError();
        else if (m_confirmation && m_confirmation->isPresented())
            m_confirmation->setIsPresented(false);
        else
            m_model->close();
        // The key is used up here. The base class would ignore it and let it travel to the parent,
        // which could then act on the same Escape.
        return;
    }
    QWidget::keyPressEvent(event);
}
