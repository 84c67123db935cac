/*
 * Ties the header and footer rows of a list to the decisions made from their positions. Scrolling,
 * pulls, layout events and running flags all end in scheduleUpdate, which folds them into one
 * queued measure. measure collects the rows' reports and passes them to the modifier, whose
 * signals hand values back to the rows, set the rest inset and scroll to the top. A new inset
 * moves the rows and so asks for another measurement; this settles because an unchanged padding
 * sends no signal.
 */
#include "Widgets/Refresh/RefreshScrollView.h"

#include "Foundation/DelayScheduler.h"
#include "Widgets/Refresh/RefreshFooter.h"
#include "Widgets/Refresh/RefreshHeader.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace Refresh {

ScrollView::ScrollView(bool isEnabled, QWidget *parent)
    : ScrollView(isEnabled, DelayScheduler::mainQueue(), {}, parent)
{
}

ScrollView::ScrollView(bool isEnabled, DelayScheduler &scheduler, Modifier::Clock clock, QWidget *parent)
    : PullableScrollArea(parent)
    , m_scheduler(scheduler)
    , m_modifier(new Modifier(isEnabled, scheduler, std::move(clock), this))
{
    setWidgetResizable(true);
    // Measured from our own top: no frame between it and the content.
    setFrameShape(QFrame::NoFrame);
    viewport()->installEventFilter(this);
    connect(this, &PullableScrollArea::pulledChanged, this, &ScrollView::scheduleUpdate);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollView::scheduleUpdate);
    connect(m_modifier, &Modifier::headerPaddingChanged, this, [this](qreal padding) {
        setRestInset(int(padding));
        scheduleUpdate();
    });
    connect(m_modifier, &Modifier::headerUpdateChanged, this, [this] {
        for (Header *header : headers())
            header->setUpdate(m_modifier->headerUpdate());
    });
    connect(m_modifier, &Modifier::footerUpdateChanged, this, [this] {
        for (Footer *footer : footers())
            footer->setUpdate(m_modifier->footerUpdate());
    });
    // The list is built afresh: back to its top.
    connect(m_modifier, &Modifier::idChanged, this, [this] { verticalScrollBar()->setValue(0); });
}

bool ScrollView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::Show:
        // The content can be set after construction, so its filter is installed when the viewport
        // next reports an event.
        if (watched == viewport() && widget())
            widget()->installEventFilter(this);
        scheduleUpdate();
        break;
    default:
        break;
    }
    // Passed on in every case, since QScrollArea uses its own event filter to follow its content's
    // size.
    return PullableScrollArea::eventFilter(watched, event);
}

void ScrollView::scheduleUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    m_scheduler.schedule(0, this, [this] {
        // Cleared before measuring, so that changes made by measure itself can queue the next
        // round.
        m_updatePending = false;
        measure();
    });
}

void ScrollView::measure()
{
    HeaderAnchorKey::Value headerItems;
    for (Header *header : headers()) {
        watch(header);
        // The modifier's signals reach only the rows present at that moment; a row added later
        // gets the current value here.
        header->setUpdate(m_modifier->headerUpdate());
        HeaderAnchorKey::reduce(headerItems, header->report(boundsOf(header)));
    }
    FooterAnchorKey::Value footerItems;
    for (Footer *footer : footers()) {
        watch(footer);
        footer->setUpdate(m_modifier->footerUpdate());
        FooterAnchorKey::reduce(footerItems, footer->report(boundsOf(footer)));
    }
    // The header goes first, because updateFooter checks the progress that this call stores.
    m_modifier->updateHeader(headerItems);
    m_modifier->updateFooter(footerItems, height());
}

template <typename Row>
static QList<Row *> rowsInViewOrder(QWidget *content)
{
    if (!content)
        return {};
    // findChildren follows the object tree, not the screen, so the rows are sorted by their height
    // in the content; the modifier reads only the first report.
    QList<Row *> rows = content->findChildren<Row *>();
    std::stable_sort(rows.begin(), rows.end(), [content](const Row *a, const Row *b) {
        return a->mapTo(content, QPoint()).y() < b->mapTo(content, QPoint()).y();
    });
    return rows;
}

QList<Header *> ScrollView::headers() const
{
    return rowsInViewOrder<Header>(widget());
}

QList<Footer *> ScrollView::footers() const
{
    return rowsInViewOrder<Footer>(widget());
}

QRectF ScrollView::boundsOf(const QWidget *row) const
{
    // Mapping to this view rather than the viewport takes in both the scroll position and the top
    // margin: unscrolled, a first row 40 high under an inset of -40 has its bottom at 0.
    return QRectF(row->mapTo(this, QPoint()), row->size());
}

void ScrollView::watch(QWidget *row)
{
    // Installing twice keeps one filter; a row's own moves and its running flag ask for a measurement.
    row->installEventFilter(this);
    // measure calls this for the same rows each time; without the unique connection, every round
    // would add another one.
    if (auto *header = qobject_cast<Header *>(row))
        connect(header, &Header::refreshingChanged, this, &ScrollView::scheduleUpdate, Qt::UniqueConnection);
    else if (auto *footer = qobject_cast<Footer *>(row))
        connect(footer, &Footer::refreshingChanged, this, &ScrollView::scheduleUpdate, Qt::UniqueConnection);
}

} // namespace Refresh
