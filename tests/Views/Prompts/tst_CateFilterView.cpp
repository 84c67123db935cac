/*
 * Drives the strip of category chips with a manual scheduler in place of real time, and checks its
 * row splitting, height, selection and logged events. init() hooks an observer into the
 * process-wide analytics sink, which writes each event as one line of text into m_events, and
 * cleanup() takes it out again, so a test can compare the whole list at its end. Delayed work runs
 * only when a test advances the scheduler, while pending layout still needs the event loop.
 */
#include "ManualScheduler.h"
#include "ScreenshotLooks.h"

#include "Foundation/Log/AnalyticsSink.h"
#include "Views/Prompts/CateFilterView.h"
#include "Views/Prompts/CategoryCell.h"
#include "Views/Prompts/FlowGridView.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// The category chips: the flow's rows, the strip's height and its logged clicks.
class tst_CateFilterView : public QObject
{
    Q_OBJECT

    QStringList m_events;
    int m_observer = -1;

    static QStringList names(int count)
    {
        // `count` includes "All": names(4) gives All and Category 1 to 3, so a chip's index equals
        // the number in its name.
        QStringList list{QStringLiteral("All")};
        for (int i = 1; i < count; ++i)
            list.append(QStringLiteral("Category %1").arg(i));
        return list;
    }

private Q_SLOTS:
    void init()
    {
        m_events.clear();
        // The sink is shared by the whole process. Without the removal in cleanup(), each init()
        // would add one more observer and the next test would record its events twice.
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                const QVariantMap values = parameters.value_or(QVariantMap{});
                // The value comes from "filter", or from "type" when that is missing; with
                // neither, the line ends in the blank after the name.
                m_events.append(
                    name + QLatin1Char(' ') +
                    values.value(QStringLiteral("filter"), values.value(QStringLiteral("type"))).toString());
            });
    }

    void cleanup() { AnalyticsSink::instance().removeObserver(m_observer); }

    void buildRows_data()
    {
        QTest::addColumn<QList<qreal>>("widths");
        QTest::addColumn<QList<FlowRow>>("rows");
        // Wrap width 100, gaps 6.
        QTest::newRow("no items") << QList<qreal>{} << QList<FlowRow>{};
        // 30 + 6 + 30 + 6 + 30 is 102, over the limit of 100, so the third item wraps, although
        // the widths alone make 90. With 27 as the last width the sum is 99 and all three stay.
        QTest::newRow("gaps counted") << QList<qreal>{30, 30, 30} << QList<FlowRow>{{0, 1}, {2}};
        QTest::newRow("fits with gaps") << QList<qreal>{30, 30, 27} << QList<FlowRow>{{0, 1, 2}};
        // The sum is exactly 100 here, and a row must stay below the wrap width, so the last item
        // moves down.
        QTest::newRow("exact fit starts a new row")
            << QList<qreal>{30, 30, 28} << QList<FlowRow>{{0, 1}, {2}};
        // An item wider than the limit gets a row to itself, and no empty row is put before it
        // when it comes first.
        QTest::newRow("wider than the row, first") << QList<qreal>{140, 20} << QList<FlowRow>{{0}, {1}};
        QTest::newRow("wider than the row, later")
            << QList<qreal>{20, 140, 20} << QList<FlowRow>{{0}, {1}, {2}};
    }

    void buildRows()
    {
        QFETCH(QList<qreal>, widths);
        QFETCH(QList<FlowRow>, rows);
        QCOMPARE(FlowGridView::buildRows(widths, 100, 6), rows);
    }

    // Expanded, the height follows the rows at once and is written only when it changes; the laid-out
    // chips never pass the wrap width.
    void heightFollowsRows()
    {
        ManualScheduler scheduler;
        CateFilterView strip(names(12), QStringLiteral("All"), QStringLiteral("All"), 330, scheduler);
        strip.resize(358, 30);
        strip.show();
        QSignalSpy heights(&strip, &CateFilterView::filterHeightChanged);
        QCOMPARE(strip.filterHeight(), 30);

        // The height is read before the event loop runs, so toggleExpanded() must have updated it
        // itself. processEvents() below then lets pending layout place the chips before their
        // geometry is checked.
        strip.toggleExpanded();
        QVERIFY(strip.rowCount() > 1);
        QCOMPARE(strip.filterHeight(), strip.rowCount() * 30);
        QCOMPARE(strip.height(), strip.filterHeight());
        QCOMPARE(heights.count(), 1);
        QCoreApplication::processEvents();
        for (CategoryCell *cell : strip.chips())
            QVERIFY2(cell->geometry().right() < 300, qPrintable(cell->cateTxt()));

        strip.toggleExpanded();
        QCOMPARE(strip.filterHeight(), 30);
        QCOMPARE(heights.count(), 2);
        QCOMPARE(m_events, (QStringList{QStringLiteral("DiscoverBots_filter_expand true"),
                                        QStringLiteral("DiscoverBots_filter_expand false")}));
    }

    // With no categories the grid reports nothing and the strip keeps one row.
    void emptyKeepsHeight()
    {
        ManualScheduler scheduler;
        CateFilterView strip({}, QStringLiteral("All"), QStringLiteral("All"), 330, scheduler);
        strip.show();
        strip.toggleExpanded();
        QCOMPARE(strip.filterHeight(), 30);
        QVERIFY(strip.chips().isEmpty());
    }

    // A click selects and logs, a click on the selected chip logs again; in both layouts.
    void clicksLog()
    {
        ManualScheduler scheduler;
        CateFilterView strip(names(4), QStringLiteral("All"), QStringLiteral("All"), 330, scheduler);
        strip.show();
        QSignalSpy selected(&strip, &CateFilterView::selectedCateChanged);
        strip.chips().at(2)->click();
        QCOMPARE(strip.selectedCate(), QStringLiteral("Category 2"));
        QVERIFY(strip.chips().at(2)->isSelected());
        QVERIFY(!strip.chips().at(0)->isSelected());
        // Clicking the selected chip again adds an event but no selectedCateChanged, so the test
        // ends with three switch events against two signals.
        strip.chips().at(2)->click();
        strip.toggleExpanded();
        QVERIFY(strip.chips().at(2)->isSelected());
        strip.chips().at(1)->click();
        QCOMPARE(selected.count(), 2);
        QCOMPARE(m_events, (QStringList{QStringLiteral("DiscoverBots_filter_switch Category 2"),
                                        QStringLiteral("DiscoverBots_filter_switch Category 2"),
                                        QStringLiteral("DiscoverBots_filter_expand true"),
                                        QStringLiteral("DiscoverBots_filter_switch Category 1")}));
    }

    // The row scrolls back to "All" half a second after it shows, only if "All" is still selected then.
    void delayedScrollReadsSelectionWhenItFires_data()
    {
        QTest::addColumn<bool>("changeSelection");
        QTest::newRow("still selected") << false;
        QTest::newRow("changed meanwhile") << true;
    }

    void delayedScrollReadsSelectionWhenItFires()
    {
        QFETCH(bool, changeSelection);
        ManualScheduler scheduler;
        CateFilterView strip(names(20), QStringLiteral("All"), QStringLiteral("All"), 330, scheduler);
        strip.resize(300, 30);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QScrollBar *bar = strip.line()->horizontalScrollBar();
        // With nothing to scroll, the bar would stay at 0 and the final check would prove nothing.
        QVERIFY(bar->maximum() > 0);
        if (changeSelection) {
            // Selecting the last chip scrolls the row by itself, and QTRY_COMPARE waits until it
            // arrives. The other branch moves the bar by hand and leaves "All" selected, so both
            // cases reach the delay from the far end.
            strip.setSelectedCate(QStringLiteral("Category 19"));
            QTRY_COMPARE(bar->value(), bar->maximum());
        } else {
            bar->setValue(bar->maximum());
        }
        scheduler.advance(CateFilterView::allScrollDelayMs);
        // "All" sits 1 in from the start.
        QCOMPARE(bar->value() <= 1, !changeSelection);
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            ManualScheduler scheduler;
            QStringList list{QStringLiteral("All"),          QStringLiteral("Writing"),
                             QStringLiteral("Programming"),  QStringLiteral("Education"),
                             QStringLiteral("Lifestyle"),    QStringLiteral("Entertainment"),
                             QStringLiteral("Productivity"), QStringLiteral("Research & analysis"),
                             QStringLiteral("Games"),        QStringLiteral("Travel"),
                             QStringLiteral("Health")};
            CateFilterView strip(list, QStringLiteral("Writing"), QStringLiteral("All"), 470, scheduler);
            strip.resize(498, 30);
            strip.show();
            QVERIFY(QTest::qWaitForWindowExposed(&strip));
            QVERIFY(strip.grab().save(dir.filePath(QStringLiteral("category-chips-%1.png").arg(look))));
            strip.toggleExpanded();
            QCoreApplication::processEvents();
            QVERIFY(
                strip.grab().save(dir.filePath(QStringLiteral("category-chips-expanded-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_CateFilterView)
#include "tst_CateFilterView.moc"
