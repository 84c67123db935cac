#include "Models/Invite/PullTrigger.h"

#include <QSignalSpy>
#include <QTest>

// A pull at the list's top: armed past the threshold, fired once when let go, nothing for small moves.
class tst_PullTrigger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pulls_data()
    {
        QTest::addColumn<QList<qreal>>("distances");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<bool>("spinning");
        // The strip's middle is 25 above its bottom: armed once pulled more than 35.
        QTest::newRow("small pull") << QList<qreal>{10, 20, 35, 20, 0} << 0 << false;
        QTest::newRow("pulled and let go") << QList<qreal>{20, 40, 60, 30, 5, 0} << 1 << false;
        QTest::newRow("held open") << QList<qreal>{20, 40, 60, 50, 40} << 0 << true;
        QTest::newRow("two pulls") << QList<qreal>{40, 0, 0, 50, 9} << 2 << false;
        QTest::newRow("back and forth past the arm line, let go once")
            << QList<qreal>{40, 20, 40, 20, 0} << 1 << false;
    }
    void pulls()
    {
        QFETCH(QList<qreal>, distances);
        QFETCH(int, refreshes);
        QFETCH(bool, spinning);
        PullTrigger trigger;
        QSignalSpy refreshed(&trigger, &PullTrigger::refresh);
        for (const qreal distance : distances)
            trigger.pulled(distance);
        QCOMPARE(refreshed.size(), refreshes);
        QCOMPARE(trigger.needRefresh(), spinning);
    }
};

QTEST_MAIN(tst_PullTrigger)
#include "tst_PullTrigger.moc"
