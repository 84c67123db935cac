/*
 * Shows one of three stacked pages, picked by the model's state: loading, error, or a card grid
 * under category chips. Each stateChanged runs refresh(), which switches the page and brings
 * chips, cards and the empty-result note in line with the model. Opening a card goes through the
 * model, whose profileRequested signal leads to openProfile(); the card shown there can open the
 * editor in a second sheet. The contents of both sheets come from factories set from outside. The
 * model is told that the profile is closed once neither sheet is left.
 */
#include "Views/Bots/AIRobotCandidateView.h"

#include "Models/Bots/AIRobotCandidateViewModel.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Views/Bots/AICandidateCell.h"
#include "Views/Bots/AIRobotCandidateHeader.h"
#include "Views/Bots/CandidateItems.h"
#include "Views/Prompts/CateFilterView.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Images/VectorAnimationView.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/WindowSheet.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
// Labels and buttons are matched by object name, so a name given to text() or setObjectName() must
// stay equal to its rule here.
const char *pageStyle = R"(
AIRobotCandidateView { background: @mac-bg-light; }
#discoverRule { background: @mac-stroke-light; }
QListView#discoverGrid { background: transparent; border: none; }
#loadingText { color: @mac-text-header; font-size: 18px; font-weight: 600; }
#errorTitle { color: @mac-text-subtitle; font-size: 18px; font-weight: 600; }
#errorText, #emptyResultText { color: @grey_txt; font-size: 14px; }
#tryAgain { color: @mac-bg-light; background: @mac-btn3; font-size: 14px; border-radius: 20px;
            padding: 12px 40px; border: 2px solid transparent; }
)";

QLabel *text(const QString &name, const QString &content)
{
    auto *label = new QLabel(content);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A column centred in its page.
QVBoxLayout *centredColumn(QWidget *page)
{
    // Just clears margins and spacing; the vertical placing comes from the stretches and gaps that
    // the callers add.
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QWidget *loadingView()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("discoverLoading"));
    QVBoxLayout *column = centredColumn(page);
    column->addStretch();
    auto *animation =
        new VectorAnimationView(QStringLiteral("pdfloading"), VectorAnimationView::LoopMode::loop, true,
                                VectorAnimationView::ContentMode::aspectFit);
    animation->setFixedSize(265, 120);
    column->addWidget(animation, 0, Qt::AlignHCenter);
    // The negative gap moves the text 16 up into the animation's box.
    column->addSpacing(-16);
    // A free function has no tr() of its own; the view's keeps the string in its translation
    // context.
    QLabel *wait = text(QStringLiteral("loadingText"), AIRobotCandidateView::tr("Just a moment..."));
    wait->setFixedHeight(20);
    column->addWidget(wait, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

QWidget *errorView(const std::function<void()> &retry)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("discoverError"));
    QVBoxLayout *column = centredColumn(page);
    column->addStretch();
    column->addWidget(new NamedImageLabel(QStringLiteral("load_failed"), QSize(241, 186)), 0,
                      Qt::AlignHCenter);
    column->addSpacing(24);
    column->addWidget(text(QStringLiteral("errorTitle"), AIRobotCandidateView::tr("Oh no!")));
    column->addSpacing(9);
    column->addWidget(text(QStringLiteral("errorText"),
                           AIRobotCandidateView::tr("Something went wrong, Please try again.")));
    column->addSpacing(24);
    auto *tryAgain = new QPushButton(AIRobotCandidateView::tr("Try Again"));
    tryAgain->setObjectName(QStringLiteral("tryAgain"));
    tryAgain->setCursor(Qt::PointingHandCursor);
    // The connection keeps its own copy of `retry`, so the caller's may go. With `page` as context
    // it ends with the page.
    QObject::connect(tryAgain, &QPushButton::clicked, page, retry);
    column->addWidget(tryAgain, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

// Floats over the ready page outside its layout, so eventFilter() has to place it. It starts
// hidden, and refresh() decides when it shows.
QWidget *emptyResultView(QWidget *parent)
{
    auto *overlay = new QWidget(parent);
    overlay->setObjectName(QStringLiteral("discoverEmptyResult"));
    // Clicks and wheel turns pass through to the grid beneath.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setFixedSize(480, 540);
    QVBoxLayout *column = centredColumn(overlay);
    column->addSpacing(240);
    column->addWidget(new NamedImageLabel(QStringLiteral("orbel_empty_box")), 0, Qt::AlignHCenter);
    column->addSpacing(20);
    QLabel *message = text(QStringLiteral("emptyResultText"),
                           AIRobotCandidateView::tr("We were unable to find a match for your search. "
                                                    "Please try another word."));
    message->setContentsMargins(70, 0, 70, 0);
    column->addWidget(message);
    column->addStretch();
    overlay->hide();
    return overlay;
}
} // namespace

AIRobotCandidateView::AIRobotCandidateView(ManagedObjectContext *viewContext, QWidget *parent)
    : QWidget(parent)
    , m_model(new AIRobotCandidateViewModel(viewContext, this))
    , m_items(new CandidateItems(this))
{
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    ThemedStyleSheet::apply(this, QString::fromLatin1(pageStyle));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AIRobotCandidateHeader);
    auto *rule = new QWidget;
    rule->setObjectName(QStringLiteral("discoverRule"));
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setFixedHeight(1);
    column->addWidget(rule);

    // The three pages must exist before refresh() runs, since it picks among them and fills the
    // chips, grid and note that buildReady() makes.
    m_loading = loadingView();
    m_error = errorView([this] { m_model->loadCandidates(); });
    m_ready = buildReady();
    auto *states = new QWidget;
    m_states = new QStackedLayout(states);
    m_states->addWidget(m_loading);
    m_states->addWidget(m_error);
    m_states->addWidget(m_ready);
    column->addWidget(states, 1);

    connect(m_model, &AIRobotCandidateViewModel::stateChanged, this, &AIRobotCandidateView::refresh);
    connect(m_model, &AIRobotCandidateViewModel::columnCountChanged, this, &AIRobotCandidateView::fitGrid);
    connect(m_model, &AIRobotCandidateViewModel::profileRequested, this, &AIRobotCandidateView::openProfile);
    // Brings the widgets to the model's present state without waiting for its first signal.
    refresh();
}

QWidget *AIRobotCandidateView::buildReady()
{
    auto *page = new QWidget;
    QVBoxLayout *column = centredColumn(page);
    // Left empty here; the first rebuildChips() puts the chips in it.
    auto *chipRow = new QWidget;
    m_chipRow = new QVBoxLayout(chipRow);
    m_chipRow->setContentsMargins(20, 17, 20, 17);
    column->addWidget(chipRow);

    m_grid = new QListView;
    m_grid->setObjectName(QStringLiteral("discoverGrid"));
    m_grid->setViewMode(QListView::IconMode);
    // Icon mode would otherwise let the user drag cards about.
    m_grid->setMovement(QListView::Static);
    // Lays the cards out again whenever fitGrid() changes the width.
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setUniformItemSizes(true);
    m_grid->setWrapping(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // One cell is a card plus its gap. fitGrid() reckons with the same sum, so the two must agree
    // for the columns to fit.
    m_grid->setGridSize(QSize(AIRobotCandidateViewModel::cardWidth + AIRobotCandidateViewModel::cardGap,
                              AIRobotCandidateViewModel::cardHeight + AIRobotCandidateViewModel::cardGap));
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view does not take ownership of its delegate; the parent does.
    m_grid->setItemDelegate(new AICandidateCell(m_grid));
    m_grid->setModel(m_items);
    connect(m_grid, &QListView::clicked, this, &AIRobotCandidateView::openCard);
    // Brings in the keyboard. Where a single click also activates, one click can call openCard()
    // twice, and a call made while a profile sheet exists is dropped.
    connect(m_grid, &QListView::activated, this, &AIRobotCandidateView::openCard);
    auto *gridRow = new QHBoxLayout;
    gridRow->addStretch();
    gridRow->addWidget(m_grid);
    gridRow->addStretch();
    column->addLayout(gridRow, 1);
    m_emptyResult = emptyResultView(page);
    // The overlay must follow the size of this page, which the view's own resizeEvent() does not
    // report.
    page->installEventFilter(this);
    return page;
}

void AIRobotCandidateView::setProfileCardFactory(ProfileCardFactory factory)
{
    m_profileFactory = std::move(factory);
    // The hand cursor appears just when cards can be opened: without a factory openCard() does
    // nothing.
    m_grid->viewport()->setCursor(m_profileFactory ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void AIRobotCandidateView::setEditorFactory(EditorFactory factory)
{
    m_editorFactory = std::move(factory);
}

void AIRobotCandidateView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // those do not ask for a load.
    if (!event->spontaneous())
        m_model->loadCandidates();
}

void AIRobotCandidateView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitGrid();
}

// Watches two objects: the ready page, to centre the note when it is resized, and the profile
// sheet, to log its bot when it is shown. It swallows neither event.
bool AIRobotCandidateView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ready && event->type() == QEvent::Resize) {
        // In a page of 1000 × 700 the 480 × 540 overlay goes to (260, 80). In a narrower page the
        // offset turns negative, and the overlay sticks out equally on both sides.
        m_emptyResult->move((m_ready->width() - m_emptyResult->width()) / 2,
                            (m_ready->height() - m_emptyResult->height()) / 2);
    } else if (watched == m_profileSheet && event->type() == QEvent::Show) {
        if (AIDataChatPeople *bot = m_model->temporaryRobot())
            AIRobotCandidateViewModel::logCandidateShown(*bot);
    }
    return QWidget::eventFilter(watched, event);
}

void AIRobotCandidateView::refresh()
{
    // Loading goes before error: while the model loads, the error page stays away even if an error
    // is still flagged.
    m_states->setCurrentWidget(m_model->isLoading()        ? m_loading
                               : m_model->isErrorShowing() ? m_error
                                                           : m_ready);
    rebuildChips();
    m_items->setRobots(m_model->gridCandidates());
    m_emptyResult->setVisible(m_model->showsEmptyResult());
    // The chips and the grid are siblings of the overlay, so it is lifted above them.
    m_emptyResult->raise();
}

// Makes the chips on the first call and afterwards updates the same widget.
void AIRobotCandidateView::rebuildChips()
{
    if (!m_chips) {
        auto *chips = new CateFilterView(m_model->categories(), m_model->selectedCategory(),
                                         AIRobotCandidateViewModel::allCategoryTitle());
        chips->setObjectName(QStringLiteral("discoverChips"));
        m_chipRow->addWidget(chips);
        connect(chips, &CateFilterView::selectedCateChanged, m_model,
                &AIRobotCandidateViewModel::selectCategory);
        m_chips = chips;
        return;
    }
    // m_chips is set in the branch above alone, with a CateFilterView, which is what makes the
    // static cast valid.
    auto *chips = static_cast<CateFilterView *>(m_chips);
    // Each value is set only where it differs, so a refresh that changes neither leaves the chips
    // alone. Categories go first: the selection is then compared with what the chips hold after
    // the new list is in.
    if (chips->categories() != m_model->categories())
        chips->setCategories(m_model->categories());
    if (chips->selectedCate() != m_model->selectedCategory())
        chips->setSelectedCate(m_model->selectedCategory());
}

// Sets the grid's width from the model's column count; the stretches beside the grid share what is
// left over. It also answers columnCountChanged, so the update below may lead back into it, with
// the same width.
void AIRobotCandidateView::fitGrid()
{
    m_model->updateColumnCount(width() - 24);
    // A few points to spare: the list wraps a row that fills its viewport exactly.
    const int cell = AIRobotCandidateViewModel::cardWidth + AIRobotCandidateViewModel::cardGap;
    m_grid->setFixedWidth(m_model->columnCount() * cell + 2 * m_grid->frameWidth() + 4);
}

void AIRobotCandidateView::openCard(const QModelIndex &index)
{
    // Refuses a card when a profile sheet is still there. The factory test matters further on as
    // well: openProfile() calls the factory without checking it.
    if (!m_profileFactory || !index.isValid() || m_profileSheet)
        return;
    // Relies on the item model's rows following the order of robots().
    m_model->openCandidate(m_items->robots().at(index.row()));
}

// Builds a sheet over the view's window but does not show it, so that the caller can store the
// pointer first.
QDialog *AIRobotCandidateView::sheet(QWidget *content, const QString &name)
{
    auto *dialog = new WindowSheet(window());
    dialog->setObjectName(name);
    dialog->setContent(content);
    // Queued, so sheetGone() runs from the event loop after the dialog's destructor has finished,
    // and not in the middle of it.
    connect(dialog, &QObject::destroyed, this, &AIRobotCandidateView::sheetGone, Qt::QueuedConnection);
    return dialog;
}

void AIRobotCandidateView::openProfile(AIDataChatPeople *bot)
{
    ProfileActions actions;
    // The card is built before its sheet exists, so the action looks up m_profileSheet when it is
    // called.
    actions.close = [this] {
        if (m_profileSheet)
            m_profileSheet->close();
    };
    actions.edit = [this](AIDataChatPeople *edited) { openEditor(edited); };
    m_profileSheet = sheet(m_profileFactory(bot, actions), QStringLiteral("discoverProfileSheet"));
    // Goes before show(), or eventFilter() would miss the Show event that logs the candidate.
    m_profileSheet->installEventFilter(this);
    m_profileSheet->show();
}

void AIRobotCandidateView::openEditor(AIDataChatPeople *bot)
{
    // One editor at a time. An open profile sheet is no obstacle, as the edit action comes from
    // its card.
    if (!m_editorFactory || m_editorSheet || !bot)
        return;
    auto close = [this] {
        if (m_editorSheet)
            m_editorSheet->close();
    };
    m_editorSheet = sheet(m_editorFactory(bot, close), QStringLiteral("discoverEditorSheet"));
    m_editorSheet->show();
}

// Runs once for each destroyed sheet. If the profile goes while the editor is open, the first call
// does nothing and the one for the editor tells the model.
void AIRobotCandidateView::sheetGone()
{
    // The card's bot stays while either sheet shows it.
    if (!m_profileSheet && !m_editorSheet)
        m_model->profileClosed();
}
