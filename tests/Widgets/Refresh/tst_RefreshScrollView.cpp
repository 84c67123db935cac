/*
 * Drives a pull-to-refresh and load-more scroll view on a hand-moved clock. For each test init()
 * builds a 300 by 400 view whose content is a header, twenty rows and a footer, with two counters
 * recording the refresh and load callbacks. A test moves the content with a wheel event or the
 * scroll bar, calls settle() so that the queued measurements run, and then compares counters,
 * padding and positions. Checking before settle() would read the state from before the move.
 */
#include "ManualScheduler.h"
#include "Widgets/Refresh/RefreshFooter.h"
#include "Widgets/Refresh/RefreshHeader.h"
#include "Widgets/Refresh/RefreshScrollView.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Refresh;

namespace {
// The header's label gets the same height, so progress is the pulled distance over 40: a pull of
// 60 reads as 1.5.
constexpr int rowHeight = 40;

// Scrolls the view's content by `points` (positive: down towards the top of the list, as a wheel turned up).
void wheel(ScrollView &view, int points)
{
    const QPointF at = view.viewport()->rect().center();
    // The first delta is in pixels, the second in angle units. With no scroll phase the event
    // reads as a plain wheel step, not as part of a touchpad gesture.
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(0, points), QPoint(0, points * 8),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}
} // namespace

// A list of rows between a pull-down header and a load-more footer, in a real scroll view.
class tst_RefreshScrollView : public QObject
{
    Q_OBJECT
    ManualScheduler m_scheduler;
    ScrollView *m_view = nullptr;
    Header *m_header = nullptr;
    Footer *m_footer = nullptr;
    QVBoxLayout *m_rows = nullptr;
    int m_refreshes = 0;
    int m_loads = 0;

    void addRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto *row = new QLabel(QStringLiteral("Row"));
            row->setFixedHeight(rowHeight);
            // The footer is the layout's last item, so inserting at count() - 1 puts the row just
            // before it: with header and footer alone the first row goes to index 1.
            m_rows->insertWidget(m_rows->count() - 1, row);
        }
    }

    // Runs the queued measurements and what they start, as the event loop would.
    void settle()
    {
        // Posted layout events go first, since the geometry must be up to date before it is
        // measured. One measurement can queue another, hence several rounds, which add no time to
        // the clock.
        QApplication::processEvents();
        for (int i = 0; i < 6; ++i)
            m_scheduler.advance(0);
    }

    // The header's lower edge in the view's coordinates: 0 when it lies just above the visible
    // area, 40 when it is fully in view.
    qreal headerBottom() const { return m_header->mapTo(m_view, QPoint()).y() + m_header->height(); }

private Q_SLOTS:
    void init()
    {
        m_refreshes = m_loads = 0;
        // The view's clock reads the scheduler that also runs its callbacks, so the two can't
        // drift apart.
        m_view = new ScrollView(true, m_scheduler, [this] { return qint64(m_scheduler.now()); });
        m_view->resize(300, 400);
        auto *content = new QWidget;
        m_rows = new QVBoxLayout(content);
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(0);
        auto *pullLabel = new QLabel(QStringLiteral("Pull to refresh"));
        pullLabel->setFixedHeight(rowHeight);
        m_header = new Header(pullLabel, [this] { ++m_refreshes; }, m_scheduler);
        auto *loadLabel = new QLabel(QStringLiteral("Loading"));
        loadLabel->setFixedHeight(30);
        m_footer = new Footer(loadLabel, [this] { ++m_loads; }, m_scheduler);
        m_rows->addWidget(m_header);
        // Header and footer must both be in place before addRows(), which counts on the footer
        // being last.
        m_rows->addWidget(m_footer);
        // Twenty rows of 40 make 800, twice the view's height, so the footer starts well below the
        // visible part.
        addRows(20);
        m_view->setWidget(content);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        settle();
    }

    void cleanup() { delete m_view; }

    void headerRestsOutOfView()
    {
        QCOMPARE(m_view->modifier()->headerPadding(), -qreal(rowHeight));
        QCOMPARE(headerBottom(), 0.0);
        QCOMPARE(m_view->modifier()->headerUpdate().progress, 0.0);
    }

    void pullPastTheHeaderAndBackRefreshesUntilTheCallerEnds()
    {
        // 40 * 3 / 2 is 60 points, one and a half header heights. Passing the threshold alone must
        // not refresh yet.
        wheel(*m_view, rowHeight * 3 / 2);
        settle();
        QCOMPARE(m_view->modifier()->headerUpdate().progress, 1.5);
        QCOMPARE(m_refreshes, 0);

        // Ten points back the other way: the turn, not the distance, starts the refresh.
        wheel(*m_view, -rowHeight / 4);
        settle();
        QCOMPARE(m_refreshes, 1);
        QVERIFY(m_header->isRefreshing());
        QCOMPARE(m_view->modifier()->headerPadding(), 0.0);
        QVERIFY(m_header->label()->isVisible());

        // The content springs back; the header stays in view while the refresh runs.
        QTRY_COMPARE(m_view->pulled(), 0.0);
        settle();
        QVERIFY(m_view->modifier()->headerUpdate().refresh);
        QCOMPARE(headerBottom(), qreal(rowHeight));

        // The caller is done: the list starts again from its top with the header out of view.
        m_header->setRefreshing(false);
        settle();
        QCOMPARE(m_view->modifier()->id(), 1);
        QCOMPARE(m_view->modifier()->headerPadding(), -qreal(rowHeight));
        QCOMPARE(m_view->modifier()->headerUpdate().progress, 0.0);
        QCOMPARE(headerBottom(), 0.0);
        // Ending a refresh must not start another one.
        QCOMPARE(m_refreshes, 1);
    }

    void footerLoadsAtTheEndOnceUntilTheRowsCome()
    {
        QCOMPARE(m_loads, 0); // the first rows fill the view
        m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
        settle();
        QCOMPARE(m_loads, 1);
        QVERIFY(m_footer->isRefreshing());
        QVERIFY(m_footer->findChild<QLabel *>()->isVisible());
        // The view still stands at its end here, so another round of measurements must not ask for
        // the same rows again.
        settle();
        QCOMPARE(m_loads, 1);

        // The rows come before the footer is released. They push it down by 400, out of view, so
        // it doesn't load again at once.
        addRows(10);
        m_footer->setRefreshing(false);
        settle();
        QVERIFY(!m_view->modifier()->footerUpdate().refresh);
        // Lets time pass between the end of the first load and the next scroll to the end.
        m_scheduler.advance(200);
        m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
        settle();
        QCOMPARE(m_loads, 2);
    }

    void noMoreNeverLoadsAndShowsItsLabel()
    {
        m_footer->withNoMore(true);
        m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
        settle();
        QCOMPARE(m_loads, 0);
        QVERIFY(m_footer->findChild<QLabel *>()->isVisible());
    }
};

QTEST_MAIN(tst_RefreshScrollView)
#include "tst_RefreshScrollView.moc"
