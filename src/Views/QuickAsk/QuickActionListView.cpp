/*
 * Ties the list widget to its model, the manager and the delegate that paints the rows. Pointer
 * moves and leaves go through pointerAt(), which decides whether a row may light; setHover()
 * stores the lit row in the delegate and repaints. A new selection or new search text goes through
 * pauseHover(), which darkens the list and blocks lighting for a while. The pointer's last row is
 * kept apart from the lit row, because the pointer can rest on a row that stays dark.
 */
#include "Views/QuickAsk/QuickActionListView.h"

#include "Foundation/DelayScheduler.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Models/QuickAsk/QuickActionListModel.h"
#include "Views/QuickAsk/QuickActionDelegate.h"
#include "Widgets/Style/OnLookChange.h"

#include <QMouseEvent>
#include <QScrollBar>

QuickActionListView::QuickActionListView(QuickActionListModel &model, FastSmartSearchManage &manager,
                                         QWidget *parent)
    : QListView(parent)
    , m_model(model)
    , m_manager(manager)
    , m_delegate(new QuickActionDelegate(this))
{
    setObjectName(QStringLiteral("QuickActionList"));
    setFixedHeight(233);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    // The field keeps the keyboard; the arrows reach the list through the manager.
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a mouse button is held, and rows would not
    // light on a plain hover.
    setMouseTracking(true);
    setUniformItemSizes(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    setItemDelegate(m_delegate);
    setModel(&model);

    connect(&model, &QuickActionListModel::selectionChanged, this, &QuickActionListView::followSelection);
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { setHover(-1); });
    // The lambda keeps the last search text it saw, so a change signal that leaves the text as it
    // was does not darken the row under the pointer.
    connect(&manager, &FastSmartSearchManage::changed, this, [this, last = manager.search()]() mutable {
        if (m_manager.search() == last)
            return;
        last = m_manager.search();
        pauseHover();
    });
    manager.scrollWheelSubject.subscribe(this, [this](bool scrolling) {
        if (scrolling)
            setHover(-1);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (!(index.flags() & Qt::ItemIsEnabled))
            return;
        m_model.clickRow(index.row());
        Q_EMIT rowClicked();
    });
    OnLookChange::follow(this, [this] {
        m_delegate->forgetIcons();
        viewport()->update();
    });
}

int QuickActionListView::hoverRow() const
{
    return m_delegate->hoverRow();
}

void QuickActionListView::setHover(int row)
{
    if (m_delegate->hoverRow() == row)
        return;
    m_delegate->setHoverRow(row);
    viewport()->update();
}

void QuickActionListView::pauseHover()
{
    setHover(-1);
    m_hoverWait = true;
    // Each change has its own end; none is cancelled.
    m_manager.scheduler().schedule(hoverPauseMs, this, [this] { m_hoverWait = false; });
}

// The row is recorded before the pause and wheel checks. Entering row 4 during a pause stores 4
// and lights nothing; further moves inside row 4 return early even after the pause, and moving on
// to row 5 lights row 5.
void QuickActionListView::pointerAt(int row)
{
    if (row == m_pointerRow)
        return;
    // Leaving one row and entering another; ignored while paused or scrolling.
    m_pointerRow = row;
    if (m_hoverWait || m_manager.scrollWheelSubject.value())
        return;
    const QModelIndex index = m_model.index(row);
    setHover(index.isValid() && (index.flags() & Qt::ItemIsEnabled) ? row : -1);
}

void QuickActionListView::mouseMoveEvent(QMouseEvent *event)
{
    QListView::mouseMoveEvent(event);
    pointerAt(indexAt(event->position().toPoint()).row());
}

void QuickActionListView::leaveEvent(QEvent *event)
{
    QListView::leaveEvent(event);
    pointerAt(-1);
}

// The pause comes first because the scroll below can move other rows under a resting pointer. It
// also happens when the selected id has no row.
void QuickActionListView::followSelection()
{
    pauseHover();
    const QString &id = m_model.selectId();
    const int row = m_model.rowOfId(id);
    if (row < 0)
        return;
    scrollTo(m_model.index(row), m_model.scrollsToBottom(id) ? QAbstractItemView::PositionAtBottom
                                                             : QAbstractItemView::EnsureVisible);
}
