/*
 * Feeds hand-made header and footer measurements into the pull-to-refresh Modifier and checks what
 * it decides. The header tests turn a progress value into a rectangle, so a pull is a series of
 * measurements and the outcome depends on the previous one as well as the current one. The footer
 * tests place a rectangle relative to a view 400 points high. Time comes from a manual scheduler,
 * which drives both the deferred reset and the guard against quick footer attempts. The rules for
 * reporting, starting and label visibility are plain functions and are checked directly.
 */
#include "ManualScheduler.h"
#include "Widgets/Refresh/RefreshFooterRules.h"
#include "Widgets/Refresh/RefreshHeaderRules.h"
#include "Widgets/Refresh/RefreshModifier.h"

#include <QSignalSpy>
#include <QTest>

using namespace Refresh;

namespace {
// Progress is the header's bottom edge divided by this height, so 40 points of pull make 1.0.
constexpr qreal headerHeight = 40;
constexpr qreal visibleHeight = 400;

// The header's item with its bottom edge `maxY` points below the top of the scroll view.
HeaderAnchorKey::Value header(qreal maxY, bool refreshing = false)
{
    return {{QRectF(0, maxY - headerHeight, 300, headerHeight), refreshing}};
}

// The last field, the refreshing flag, stays false: these footers stand for one whose caller is
// not loading.
FooterAnchorKey::Value footer(qreal minY, qreal preloadOffset = 0, qreal height = 30)
{
    return {{QRectF(0, minY, 300, height), preloadOffset, false}};
}

// Pulls the header through the given progress values, one measurement each.
void pull(Modifier &modifier, std::initializer_list<qreal> progress, bool refreshing = false)
{
    // Order matters, because the modifier compares a measurement with the one before. A progress
    // of 1.5 becomes a bottom edge at 60.
    for (qreal p : progress)
        modifier.updateHeader(header(p * headerHeight, refreshing));
}
} // namespace

class tst_RefreshModifier : public QObject
{
    Q_OBJECT
    ManualScheduler m_scheduler;

    // The modifier with its header at rest.
    std::unique_ptr<Modifier> atRest()
    {
        // The clock reads the same scheduler that runs the deferred work, so advance() moves both
        // together. The scheduler belongs to the test object and keeps its time from one test to
        // the next; what counts is the time passed, not its absolute value.
        auto modifier = std::make_unique<Modifier>(true, m_scheduler, [this] { return qint64(m_scheduler.now()); });
        // Gives the modifier its first measurement, with progress 0, from which it knows the
        // header's height and can hide it with a padding of -40.
        modifier->updateHeader(header(0));
        return modifier;
    }

private Q_SLOTS:
    void pullDecidesTheRefresh_data()
    {
        QTest::addColumn<QList<qreal>>("progress");
        QTest::addColumn<bool>("refresh");
        // A refresh is decided on the way back: the previous value must be above 1.0 and the
        // current one lower but still at least 1.0. Thus 1.3 to 1.0 refreshes, while 1.5 to 0.9
        // skips the range and 1.2 to 1.5 is still rising.
        QTest::newRow("to exactly 1.0 and back") << QList<qreal>{0.5, 1.0, 0.8, 0.0} << false;
        QTest::newRow("past 1.0, back to 1.0") << QList<qreal>{0.5, 1.3, 1.0} << true;
        QTest::newRow("past 1.0, back a little") << QList<qreal>{1.5, 1.2} << true;
        QTest::newRow("past 1.0, below 1.0 in one step") << QList<qreal>{1.5, 0.9} << false;
        QTest::newRow("still pulling further") << QList<qreal>{1.2, 1.5, 1.8} << false;
    }

    void pullDecidesTheRefresh()
    {
        QFETCH(QList<qreal>, progress);
        QFETCH(bool, refresh);
        auto modifier = atRest();
        QCOMPARE(modifier->headerPadding(), -headerHeight);
        // pull() takes an initializer list, so the values from the table are passed one at a time.
        for (qreal p : progress)
            pull(*modifier, {p});
        QCOMPARE(modifier->headerUpdate().refresh, refresh);
        QCOMPARE(modifier->headerUpdate().progress, progress.last());
        // While a refresh runs the header stays in view.
        QCOMPARE(modifier->headerPadding(), refresh ? 0 : -headerHeight);
    }

    void progressOfOddBounds()
    {
        auto modifier = atRest();
        // The bottom edge is 20 points above the top, which would be -0.5; progress stops at 0
        // instead.
        modifier->updateHeader(header(-20));
        QCOMPARE(modifier->headerUpdate().progress, 0.0);
        // Height and edge are both zero. A bare 0 / 0 would be NaN, so this case has to give 0.
        modifier->updateHeader({{QRectF(0, 0, 300, 0), false}});
        QCOMPARE(modifier->headerUpdate().progress, 0.0);
        // With an edge at 10 and no height the division does give infinity, and the test accepts
        // that as the result.
        modifier->updateHeader({{QRectF(0, 10, 300, 0), false}});
        QVERIFY(qIsInf(modifier->headerUpdate().progress));
        // The inset is at least one row.
        modifier->setRowHeight(60);
        modifier->updateHeader(header(0));
        QCOMPARE(modifier->headerPadding(), -60.0);
    }

    void callersEndRaisesTheIdAndResetsNextTurn()
    {
        auto modifier = atRest();
        pull(*modifier, {1.5, 1.2});
        // The refreshing flag has to be seen as true first; the end of the refresh is then
        // recognised when it turns false.
        pull(*modifier, {1.0}, true); // the header started the caller's refresh
        QVERIFY(modifier->headerUpdate().refresh);
        QSignalSpy ids(modifier.get(), &Modifier::idChanged);

        modifier->updateHeader(header(headerHeight, false)); // the caller is done
        QCOMPARE(ids.count(), 1);
        QCOMPARE(modifier->id(), 1);
        QVERIFY(!modifier->headerUpdate().refresh);
        QCOMPARE(modifier->headerPadding(), -headerHeight);
        // The decision and the padding are reset at once, but the progress keeps its last value
        // until the scheduler's next turn. advance(0) runs that deferred step without moving the
        // time.
        QCOMPARE(modifier->headerUpdate().progress, 1.0);
        m_scheduler.advance(0);
        QCOMPARE(modifier->headerUpdate().progress, 0.0);
        QVERIFY(modifier->headerUpdate().enable);
    }

    void footerDecidesTheLoad_data()
    {
        QTest::addColumn<qreal>("minY");
        QTest::addColumn<qreal>("preloadOffset");
        QTest::addColumn<bool>("refresh");
        // A footer this near the top means that there is hardly any content above it, so being in
        // view must not start a load.
        QTest::newRow("within a row of the top") << qreal(24) << qreal(0) << false;
        QTest::newRow("within its own height of the top") << qreal(30) << qreal(0) << false;
        QTest::newRow("in view") << qreal(380) << qreal(0) << true;
        QTest::newRow("just below the view") << visibleHeight << qreal(0) << false;
        // The preload offset is subtracted before the comparison with the view: 450 - 60 = 390 is
        // below 400 and loads, while 460 - 60 = 400 is not.
        QTest::newRow("below, within the preload offset") << qreal(450) << qreal(60) << true;
        QTest::newRow("at the preload offset's edge") << qreal(460) << qreal(60) << false;
    }

    void footerDecidesTheLoad()
    {
        QFETCH(qreal, minY);
        QFETCH(qreal, preloadOffset);
        QFETCH(bool, refresh);
        auto modifier = atRest();
        modifier->updateFooter(footer(minY, preloadOffset), visibleHeight);
        QCOMPARE(modifier->footerUpdate().refresh, refresh);
    }

    void footerGuardRefusesQuickAttemptsAndMoves()
    {
        auto modifier = atRest();
        modifier->updateFooter(footer(300), visibleHeight);
        QVERIFY(modifier->footerUpdate().refresh);
        // The footer reports again once the caller's load is done: the load ends.
        modifier->updateFooter(footer(300), visibleHeight);
        QVERIFY(!modifier->footerUpdate().refresh);

        m_scheduler.advance(60);
        modifier->updateFooter(footer(300), visibleHeight);
        QVERIFY(!modifier->footerUpdate().refresh); // 60 ms after the first attempt
        m_scheduler.advance(60);
        modifier->updateFooter(footer(300), visibleHeight);
        QVERIFY(!modifier->footerUpdate().refresh); // 120 ms after the first, but the refused one moved the guard
        // 220 ms after the first attempt and 100 ms after the last refused one. That gap is long
        // enough, where 60 ms was not.
        m_scheduler.advance(100);
        modifier->updateFooter(footer(300), visibleHeight);
        QVERIFY(modifier->footerUpdate().refresh);
    }

    void theGesturesExcludeEachOther()
    {
        auto modifier = atRest();
        pull(*modifier, {0.5});
        modifier->updateFooter(footer(300), visibleHeight);
        QVERIFY(!modifier->footerUpdate().refresh); // the header is pulled

        // No time passes between this and the refused attempt above, so a refusal because of the
        // header must not have moved the guard, or the next footer report would be turned down as
        // too quick.
        pull(*modifier, {0.0});
        modifier->updateFooter(footer(300), visibleHeight);
        QVERIFY(modifier->footerUpdate().refresh);
        pull(*modifier, {1.5, 1.2});
        QCOMPARE(modifier->headerUpdate().progress, 0.0); // loading: the header step does nothing
        QVERIFY(!modifier->headerUpdate().refresh);
    }

    void withoutHeaderOrFooterNothingChanges()
    {
        // Built directly instead of through atRest(), because that would already deliver a header
        // measurement. Without one the padding stays 0.
        Modifier modifier(true, m_scheduler);
        QSignalSpy header(&modifier, &Modifier::headerUpdateChanged);
        QSignalSpy footer(&modifier, &Modifier::footerUpdateChanged);
        modifier.updateHeader({});
        modifier.updateFooter({}, visibleHeight);
        QCOMPARE(header.count() + footer.count(), 0);
        QCOMPARE(modifier.headerPadding(), 0.0);
    }

    void onlyTheFirstItemCounts()
    {
        auto modifier = atRest();
        FooterAnchorKey::Value items;
        // reduce() appends, so both footers are in the list. The second, at 300, would start a
        // load by itself; the first, at 10, is too near the top, and its verdict stands.
        FooterAnchorKey::reduce(items, footer(10));
        FooterAnchorKey::reduce(items, footer(300));
        QCOMPARE(items.size(), 2);
        modifier->updateFooter(items, visibleHeight);
        QVERIFY(!modifier->footerUpdate().refresh);
    }

    void footerReports()
    {
        const QRectF bounds(0, 300, 300, 30);
        // The report is a list, and an empty one means that there is nothing to react to. This is
        // how a loading or exhausted footer keeps the modifier from deciding on a load.
        QCOMPARE(FooterRules::report(bounds, 20, false, false).size(), 1);
        QCOMPARE(FooterRules::report(bounds, 20, false, false).first().preloadOffset, 20.0);
        QVERIFY(FooterRules::report(bounds, 20, true, false).isEmpty());  // loading
        QVERIFY(FooterRules::report(bounds, 20, false, true).isEmpty());  // no more
        QVERIFY(!FooterRules::shouldStart({true, true}, false, true));   // no more never starts
        QVERIFY(FooterRules::shouldStart({true, true}, false, false));
        QVERIFY(FooterRules::showsLabel(false, true));
        QVERIFY(!FooterRules::showsLabel(false, false));
        // Equality must cover both fields, so the pairs differ first in neither, then in the
        // second, then in the first.
        QVERIFY((FooterUpdateKey::Value{true, false} == FooterUpdateKey::Value{true, false}));
        QVERIFY(!(FooterUpdateKey::Value{true, false} == FooterUpdateKey::Value{true, true}));
        QVERIFY(!(FooterUpdateKey::Value{false, true} == FooterUpdateKey::Value{true, true}));
    }

    void headerRules()
    {
        // The start needs slightly more than a full pull: 1.01 is refused and 1.02 accepted. A
        // refresh that is already running refuses even 1.5.
        QVERIFY(!HeaderRules::shouldStart({true, 1.01, true}, false));
        QVERIFY(HeaderRules::shouldStart({true, 1.02, true}, false));
        QVERIFY(!HeaderRules::shouldStart({true, 1.5, true}, true));
        // The label is hidden at rest and fully opaque once a pull is under way. It disappears
        // between the decision and the actual start, then returns while the refresh runs.
        QCOMPARE(HeaderRules::labelOpacity({true, 0, false}, false), 0.0);
        QCOMPARE(HeaderRules::labelOpacity({true, 0.3, false}, false), 1.0);
        QCOMPARE(HeaderRules::labelOpacity({true, 1.5, true}, false), 0.0); // decided, not started yet
        QCOMPARE(HeaderRules::labelOpacity({true, 1.5, true}, true), 1.0);
    }
};

QTEST_GUILESS_MAIN(tst_RefreshModifier)
#include "tst_RefreshModifier.moc"
