/*
 * Builds the prompts page once and from then on only rearranges it. The view model owns the order
 * and the drag state; its orderChanged signal leads to relayout(), which matches cards to prompts,
 * and dragChanged leads to followDrag(), which fades the fixed parts. A card's drag passes through
 * runDrag(), beginDrag(), an optional dropped() and finally dragEnded(), and the payload pointer
 * kept between them identifies the drag. Showing and hiding the page call the model's appear() and
 * disappear() in pairs. The cursor override is shared by hover, drag and sheet, so it goes through
 * showCursor() and releaseCursor() alone.
 */
#include "Views/Prompts/KSQuickActionView.h"

#include "Foundation/DelayScheduler.h"
#include "Models/Prompts/KSQuickActionViewModel.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Views/Prompts/KSPromptCard.h"
#include "Views/Prompts/SideBarPromptInfoView.h"
#include "Views/Settings/KSSettingView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/CursorHelper.h"
#include "Widgets/Windows/WindowSheet.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>

namespace {
// Qt itself names a scroll area's viewport qt_scrollarea_viewport; the last rule goes through it
// to the inner widget, so that the page's own background shows behind the cards.
const char *viewStyle = R"(
#promptsHeader { background: @mac-bg-3; }
#promptsTitle { color: @mac-text-header; font-size: 14px; font-weight: 500; }
#promptsNote { color: @mac-text-light; font-size: 12px; }
#newPromptText { color: @mac-main-default; font-size: 14px; }
#promptsScroll, #promptsScroll > #qt_scrollarea_viewport > QWidget { background: transparent; border: none; }
)";

// Opacity 0 is used instead of hide() because a hidden widget would give up its grid cell and the
// cards would jump. The effect is created at the first call and reused, since setting a new one
// deletes the old.
void setOpacity(QWidget *widget, qreal opacity)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}
} // namespace

// The grid widget starts without a parent and gets one when it is added to the inner column. The
// closing relayout() is needed because the model's signals report later changes only, so the first
// cards would otherwise be missing.
KSQuickActionView::KSQuickActionView(PersistenceController &store, AIUser *user, QuickCommandModel &commands,
                                     DelayScheduler &scheduler, QWidget *parent)
    : QWidget(parent)
    , m_model(new KSQuickActionViewModel(store, user, this))
    , m_commands(commands)
    , m_scheduler(scheduler)
    , m_store(store)
    , m_grid(new QWidget)
    , m_layout(new QGridLayout(m_grid))
    , m_tile(new ContentButton(m_grid))
{
    setObjectName(QStringLiteral("KSQuickActionView"));
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("promptsHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(38);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 0, 0);
    auto *title = new QLabel(tr("Prompts"), header);
    title->setObjectName(QStringLiteral("promptsTitle"));
    headerRow->addWidget(title);
    headerRow->addStretch();
    column->addWidget(header);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("promptsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab then moves between the cards' buttons and the tile without stopping at the scroll area.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *inner = new QWidget;
    auto *innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 12, 0, 48);
    innerColumn->setSpacing(0);
    auto *note = new QLabel(tr("*Preset prompts cannot be changed."), inner);
    note->setObjectName(QStringLiteral("promptsNote"));
    note->setWordWrap(true);
    note->setContentsMargins(16, 0, 16, 6);
    innerColumn->addWidget(note);
    m_layout->setContentsMargins(16, 0, 16, 0);
    m_layout->setHorizontalSpacing(16);
    m_layout->setVerticalSpacing(16);
    m_layout->setColumnMinimumWidth(0, KSPromptCard::cardWidth);
    m_layout->setColumnMinimumWidth(1, 10);
    // Column 0 stays at its minimum, while column 1 takes up whatever width is left.
    m_layout->setColumnStretch(1, 1);
    innerColumn->addWidget(m_grid);
    innerColumn->addStretch();
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    m_tile->setObjectName(QStringLiteral("newPromptTile"));
    m_tile->setFixedSize(256, 66);
    ThemedStyleSheet::apply(
        m_tile, QStringLiteral("#newPromptTile { border: 1px solid @mac-stroke-2; border-radius: 8px; "
                               "background: transparent; }"
                               "#newPromptTile:hover { border-color: transparent; background: @mac-bg-2; }"));
    auto *tileRow = new QHBoxLayout(m_tile);
    tileRow->setSpacing(4);
    tileRow->addStretch();
    tileRow->addWidget(new NamedImageLabel(QStringLiteral("setting_add_new_prompt"), QSize(16, 16), m_tile));
    auto *tileText = new QLabel(tr("New Prompt"), m_tile);
    tileText->setObjectName(QStringLiteral("newPromptText"));
    tileRow->addWidget(tileText);
    tileRow->addStretch();
    // A null prompt opens the sheet for a new one, editable because readOnly is false.
    connect(m_tile, &QAbstractButton::clicked, this, [this] { openInfo(nullptr, false); });

    connect(m_model, &KSQuickActionViewModel::orderChanged, this, &KSQuickActionView::relayout);
    connect(m_model, &KSQuickActionViewModel::dragChanged, this, &KSQuickActionView::followDrag);
    relayout();
}

// An override cursor belongs to the application, not to this widget, so it would outlast the page
// if it were still held here.
KSQuickActionView::~KSQuickActionView()
{
    releaseCursor();
}

// Follows the model's order because the hash has none of its own. A prompt that has no card yet is
// skipped.
QList<KSPromptCard *> KSQuickActionView::cards() const
{
    QList<KSPromptCard *> ordered;
    for (AIPrompt *prompt : m_model->prompts()) {
        if (KSPromptCard *card = m_cards.value(prompt))
            ordered.append(card);
    }
    return ordered;
}

// Brings the grid in line with the model: drops stale cards, empties the layout, then places each
// card again in order. Existing cards are reused, so a card being dragged survives the reordering
// it causes.
void KSQuickActionView::relayout()
{
    const QList<AIPrompt *> prompts = m_model->prompts();
    // Cards of prompts no longer listed go; the others keep their state.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (!prompts.contains(it.key())) {
            // Deletion waits for the event loop, because the card may still have one of its own
            // handlers running. It leaves the hash at once, so nothing here reaches it again.
            it.value()->deleteLater();
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    // Deleting a layout item does not delete its widget; the cards and the tile stay children of
    // the grid and are added again below.
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    int index = 0;
    QWidget *previous = nullptr;
    for (AIPrompt *prompt : prompts) {
        // The reference points into the hash: a prompt seen for the first time gets a null entry,
        // which the next lines fill in place.
        KSPromptCard *&card = m_cards[prompt];
        if (!card)
            card = new KSPromptCard(prompt, *this, m_grid);
        // Two cards to a row: index 4, the fifth prompt, lands in row 2, column 0.
        m_layout->addWidget(card, index / 2, index % 2, Qt::AlignLeft | Qt::AlignTop);
        if (previous)
            QWidget::setTabOrder(previous, card->smallButton());
        previous = card->smallButton();
        ++index;
    }
    // The tile takes the cell after the last card: with three prompts row 1, column 1, with none
    // the first cell.
    m_layout->addWidget(m_tile, index / 2, index % 2, Qt::AlignLeft | Qt::AlignTop);
    if (previous)
        QWidget::setTabOrder(previous, m_tile);
    // A card created during a drag starts opaque, so the drag state is applied again.
    followDrag();
}

void KSQuickActionView::followDrag()
{
    const bool dragging = m_model->isDragging();
    setOpacity(m_tile, dragging ? 0 : 1);
    for (KSPromptCard *card : std::as_const(m_cards)) {
        if (card->isFormatting())
            setOpacity(card, dragging ? 0 : 1);
    }
}

// Only one sheet exists at a time; a request made while it does is ignored. m_info clears itself
// when the dialog is destroyed, which allows the next one.
void KSQuickActionView::openInfo(AIPrompt *prompt, bool readOnly)
{
    if (m_info)
        return;
    // The page's hand cursor would hold over the sheet too.
    releaseCursor();
    auto *dialog = new WindowSheet(window());
    dialog->setObjectName(QStringLiteral("promptInfoSheet"));
    // The sheet keeps to its content's size hint, so it resizes with the content and not by the
    // user's hand.
    dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
    auto *view = new SideBarPromptInfoView(prompt, readOnly, m_commands, dialog);
    dialog->setContent(view);
    connect(view, &SideBarPromptInfoView::closeRequested, dialog, &QDialog::close);
    m_info = dialog;
    dialog->show();
}

// The card may be deleted during the wait, for instance by relayout(), so the callback holds a
// guarded pointer and does nothing once it is null.
void KSQuickActionView::scheduleHover(KSPromptCard *card)
{
    QPointer<KSPromptCard> target(card);
    m_scheduler.schedule(hoverDelayMs, card, [target] {
        if (target)
            target->settleHover();
    });
}

void KSQuickActionView::raiseSettingsWindow()
{
    // One request; the window manager may refuse it.
    if (QWidget *settings = KSSettingView::existingWindow()) {
        settings->raise();
        settings->activateWindow();
    }
}

// The first call takes the override and later ones change it in place. Open hand, closed hand and
// then release is therefore one override taken and one given back.
void KSQuickActionView::showCursor(Qt::CursorShape shape)
{
    if (m_cursorHeld) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
        return;
    }
    CursorHelper::setInAllWindows(QCursor(shape));
    m_cursorHeld = true;
}

void KSQuickActionView::releaseCursor()
{
    if (!m_cursorHeld)
        return;
    m_cursorHeld = false;
    CursorHelper::restoreInAllWindows();
}

// The caller owns the returned payload; runDrag() passes it on to the QDrag. m_dragData merely
// watches it and turns null if it is destroyed.
QMimeData *KSQuickActionView::beginDrag(KSPromptCard *card)
{
    showCursor(Qt::ClosedHandCursor);
    m_model->dragStarted(card->prompt());
    auto *payload = new QMimeData;
    payload->setData(
        QLatin1String(KSPromptCard::mimeType),
        card->prompt()->objectID().uriRepresentation(m_store.store()->storeId()).toString().toUtf8());
    m_dragData = payload;
    return payload;
}

// Compares the payload by address, not by content. The null check comes first because a null
// payload would otherwise equal an empty m_dragData.
bool KSQuickActionView::isOwnDrag(const QMimeData *payload) const
{
    return payload && payload == m_dragData && m_model->isDragging();
}

// exec() returns when the drag is over, so a drop is handled before dragEnded() runs.
void KSQuickActionView::runDrag(KSPromptCard *card)
{
    auto *drag = new QDrag(card);
    drag->setMimeData(beginDrag(card));
    drag->setPixmap(card->grab());
    // The picture stays under the pointer at the point where the card was grabbed.
    drag->setHotSpot(card->mapFromGlobal(QCursor::pos()));
    dragEnded(drag->exec(Qt::MoveAction));
}

// The closed hand opens after the delay. If the page was hidden meanwhile, the cursor has been
// given back and the check keeps it from being taken again.
void KSQuickActionView::dropped(const QString &objectUri)
{
    m_model->dropped(objectUri);
    m_scheduler.schedule(hoverDelayMs, this, [this] {
        if (m_cursorHeld)
            showCursor(Qt::OpenHandCursor);
    });
}

// Any action but IgnoreAction means a drop was accepted; the cursor is then left to the step
// scheduled in dropped().
void KSQuickActionView::dragEnded(Qt::DropAction action)
{
    m_dragData = nullptr;
    if (action != Qt::IgnoreAction)
        return;
    // Released outside a card, or Escape: nothing of the drag stays.
    m_model->dragCancelled();
    releaseCursor();
}

// m_appeared makes appear() run once per stay: a show event after the window was minimised finds
// it set and stops.
void KSQuickActionView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    m_model->appear();
}

void KSQuickActionView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised, and does
    // not count as leaving the page.
    if (!m_appeared || event->spontaneous())
        return;
    m_appeared = false;
    releaseCursor();
    m_model->disappear();
}
