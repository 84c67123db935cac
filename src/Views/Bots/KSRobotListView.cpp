/*
 * Shows the bots that can be picked, with one highlighted and a signature tip beside the row under
 * the pointer. Arrow and Return keys, from window shortcuts or from the attached editor, go to the
 * view model along with hovers and clicks. The model answers with signals: a new search key
 * reloads the rows, a new selected id moves the highlight and scrolls to it. m_hoverRow and
 * m_tipPeople hold the pointer's side of the state and are reset whenever rows change or scroll.
 */
#include "Views/Bots/KSRobotListView.h"

#include "Foundation/KSParameter.h"
#include "Foundation/Keys/KeyCombo.h"
#include "Views/Bots/ControllerCaret.h"
#include "Views/Bots/KSRobotListItems.h"
#include "Views/Bots/KSRobotListViewPeopleSignature.h"
#include "Views/Bots/KSRobotRowDelegate.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"

#include <QEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr qreal cardRadius = 12;
// The row width plus the inset on both sides, matching the margins of the layout below.
constexpr int listWidth = KSRobotRowDelegate::rowWidth + 2 * KSRobotListViewModel::listInset;
} // namespace

// The tip's content is built when the tip is shown, so it reads m_tipPeople at that moment. The
// tip is attached to m_tipAnchor, an empty widget that setTipRow() lays over the hovered row. The
// view owns the caret and the model gets only a plain pointer to it.
KSRobotListView::KSRobotListView(RobotListType listType, const QList<AIDataChatPeople *> &peoples,
                                 GlobalStatus &status, QWidget *parent)
    : QWidget(parent)
    , m_model(new KSRobotListViewModel(listType, peoples, status, this))
    , m_items(new KSRobotListItems(this))
    , m_list(new QListView(this))
    , m_tipAnchor(new QWidget(m_list->viewport()))
    , m_rowTip(new KSPopViewModeifer(m_tipAnchor, rowTipParameters(),
                                     [this] { return new PeopleSignature(m_tipPeople); }))
    , m_caret(std::make_unique<ControllerCaret>())
{
    setObjectName(QStringLiteral("KSRobotListView"));
    setFixedWidth(listWidth);
    m_model->setEditor(m_caret.get());

    m_list->setObjectName(QStringLiteral("robotList"));
    m_list->setModel(m_items);
    m_list->setItemDelegate(new KSRobotRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // A click on a row must not take the keyboard from the text being edited.
    m_list->setFocusPolicy(Qt::NoFocus);
    // The highlight belongs to the view model and reaches the rows through HighlightedRole, so
    // Qt's own selection stays off.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Without tracking, moves arrive only while a button is held, and eventFilter() would see no
    // hovering.
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    m_list->setSpacing(0);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    // A scroll area's mouse events go to its viewport, so the filter is set there and not on the
    // list.
    m_list->viewport()->installEventFilter(this);

    m_tipAnchor->setObjectName(QStringLiteral("rowTipAnchor"));
    // The anchor covers the hovered row and would otherwise take its moves and clicks.
    m_tipAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tipAnchor->hide();

    auto *column = new QVBoxLayout(this);
    // The rows keep 4 points from the card on every side; the card's rounded edge stays clear of them.
    const int inset = KSRobotListViewModel::listInset;
    column->setContentsMargins(inset, inset, inset, inset);
    column->addWidget(m_list);

    // Rows scrolled by the arrow keys leave the pointer's row: its tip goes until the pointer moves again.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // With no remembered row, the next move counts as entering a row, even the same one.
        m_hoverRow = -1;
        setTipRow({});
    });
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { m_model->rowClicked(m_items->robot(index)); });
    connect(m_model, &KSRobotListViewModel::searchKeyChanged, this, &KSRobotListView::reloadRows);
    connect(m_model, &KSRobotListViewModel::selectedIdChanged, this, &KSRobotListView::followHighlight);

    // Return (and the keypad's Enter) and the four arrows pressed while the list's window has the keyboard.
    for (const Qt::Key key :
         {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] {
            // Keys that the view model does not map are dropped.
            if (const auto listKey = KSRobotListViewModel::keyForShortcut(QKeyCombination(key)))
                m_model->handleKey(*listKey);
        });
    }
    reloadRows();
}

// Defined here because std::unique_ptr needs the complete ControllerCaret type to delete it.
KSRobotListView::~KSRobotListView() = default;

// The old controller is disconnected first, so keys come from one editor at a time and setting the
// same one twice does not deliver them twice. Null detaches the list.
void KSRobotListView::setController(AICustomTextEditorController *controller)
{
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    m_caret->setController(controller);
    if (controller)
        connect(controller, &AICustomTextEditorController::keyboardShortcutSubject, this,
                &KSRobotListView::handleEditorKey);
}

// Two Claude types share one image. Types without an image of their own give no value, and the row
// then has no icon.
std::optional<QString> KSRobotListView::modelIconName(PeopleObj::ChatbotType type)
{
    switch (type) {
    case PeopleObj::ChatbotType::gpt4Bot:
        return QStringLiteral("gpt4_icon");
    case PeopleObj::ChatbotType::bardBot:
        return QStringLiteral("model_bard");
    case PeopleObj::ChatbotType::claude2Bot:
    case PeopleObj::ChatbotType::claudeInstant:
        return QStringLiteral("model_claude");
    case PeopleObj::ChatbotType::gpt3Bot:
        return QStringLiteral("logo_gpt_3_5");
    case PeopleObj::ChatbotType::rolePlayBot:
    case PeopleObj::ChatbotType::chatAIBot:
        break;
    }
    return std::nullopt;
}

// Closing on outside clicks is turned off because setTipRow() alone opens and closes the tip.
KSParameter KSRobotListView::rowTipParameters()
{
    KSParameter parameters;
    parameters.id = KSRobotListViewModel::rowTipId;
    parameters.space = 6;
    parameters.offset = QPointF(0, 0);
    parameters.alignment = KSParameter::Alignment::right;
    parameters.secondAlignment = KSParameter::SecondAlignment::topOrLeft;
    parameters.popType = KSParameter::PopType::tip;
    parameters.closeWhenOutsideWindowClick = false;
    parameters.closeWhenOutsideArea = false;
    parameters.isFliped = false;
    parameters.inwardContraction = QPointF(0, 0);
    return parameters;
}

int KSRobotListView::cardBorderWidth()
{
    return AppPalette::isDark() ? 1 : 0;
}

void KSRobotListView::handleEditorKey(const KeyCombo &combo)
{
    m_model->handleEditorKey(combo);
}

void KSRobotListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Chosen before the reload, which reads the selected id to mark its row and scroll to it.
    m_model->selectInitialRobot();
    reloadRows();
}

// The rows are replaced before the highlight is set, since the id is looked up among them. The
// height follows the number of candidates.
void KSRobotListView::reloadRows()
{
    const QList<AIDataChatPeople *> robots = m_model->candidates();
    m_items->setRobots(robots);
    m_items->setHighlightedId(m_model->selectedId());
    setFixedHeight(KSRobotListViewModel::listHeight(int(robots.size())));
    // Row numbers now stand for other bots, so the remembered row no longer means anything.
    m_hoverRow = -1;
    setTipRow({});
    followHighlight();
}

void KSRobotListView::followHighlight()
{
    m_items->setHighlightedId(m_model->selectedId());
    const QModelIndex row = m_items->indexOfId(m_model->selectedId());
    // Scrolls only as far as needed. If the list does move, the scroll bar's handler closes the
    // tip.
    if (row.isValid())
        m_list->scrollTo(row, QAbstractItemView::EnsureVisible);
}

// An invalid index closes the tip.
void KSRobotListView::setTipRow(const QModelIndex &index)
{
    AIDataChatPeople *people = m_items->robot(index);
    // Nothing to do when the tip already matches: open for this bot, or closed with no bot. The
    // same bot with a closed tip goes on and opens it again.
    if (people == m_tipPeople && m_rowTip->isPresented() == bool(people))
        return;
    // Closed before the bot changes, so that the next opening builds its content for the new one.
    m_rowTip->setIsPresented(false);
    m_tipPeople = people;
    if (!people) {
        m_tipAnchor->hide();
        return;
    }
    // visualRect() is in the viewport's coordinates, and the anchor is the viewport's child, so no
    // mapping is needed.
    m_tipAnchor->setGeometry(m_list->visualRect(index));
    m_tipAnchor->show();
    m_rowTip->setIsPresented(true);
}

bool KSRobotListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list->viewport())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Leave) {
        m_hoverRow = -1;
        setTipRow({});
    } else if (event->type() == QEvent::MouseMove) {
        // Only a pointer that moves picks a row: rows that scroll under a resting pointer (while the arrow
        // keys move the highlight) do not take the highlight back.
        const auto *move = static_cast<QMouseEvent *>(event);
        if (move->globalPosition() != m_lastPointer) {
            m_lastPointer = move->globalPosition();
            const QModelIndex index = m_list->indexAt(move->position().toPoint());
            // The row is -1 over empty space. Going there from row 2 passes a null bot to the
            // model and closes the tip.
            if (index.row() != m_hoverRow) {
                m_hoverRow = index.row();
                // Goes before the tip: a new highlight may scroll the list, which closes the tip
                // and forgets the row, and setTipRow() then places the tip by the scrolled
                // position.
                m_model->rowHovered(m_items->robot(index));
                setTipRow(index);
            }
        }
    }
    // The event is only watched here; the list still handles it.
    return QWidget::eventFilter(watched, event);
}

void KSRobotListView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor background = AppPalette::color(QStringLiteral("mac-bg-popup-1"));
    painter.fillRect(rect(), background);
    if (m_model->listType() != RobotListType::atRobot)
        return;
    // The mention list lies on a card; its edge shows only in the dark look.
    const int border = cardBorderWidth();
    // A stroke is centred on its path. Moving the path in by half the border, 0.5 for a width of
    // 1, keeps the whole line inside the widget.
    const qreal half = border / 2.0;
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), cardRadius, cardRadius);
    painter.fillPath(card, background);
    if (border > 0)
        painter.strokePath(card, QPen(AppPalette::color(QStringLiteral("mac-stroke-2")), border));
}
