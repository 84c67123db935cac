#include "Foundation/IdleWork.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

class tst_IdleWork : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Work waits while long pieces of work hold the thread, and runs once the loop has kept up for the
    // interval.
    void runsOnceTheLoopKeepsUp()
    {
        int runs = 0;
        int held = 0;
        QTimer busy;
        QObject::connect(&busy, &QTimer::timeout, [&held] {
            QElapsedTimer spin; // work that holds the thread, as building a window does
            spin.start();
            while (spin.elapsed() < 100) {
            }
            ++held;
        });
        busy.start(0);
        IdleWork idle(500, 60000, [&runs] { ++runs; });
        QTRY_VERIFY(held >= 10); // two quiet intervals' worth of held thread
        QCOMPARE(runs, 0);
        busy.stop();
        QTRY_COMPARE(runs, 1);
        QVERIFY(idle.hasRun());
    }

    // Under lasting load it runs at the latest moment; runNow() runs it at once, and only once.
    void latestMomentAndRunNow()
    {
        int runs = 0;
        QTimer busy;
        QObject::connect(&busy, &QTimer::timeout, [] {
            QElapsedTimer spin;
            spin.start();
            while (spin.elapsed() < 100) {
            }
        });
        busy.start(0);
        IdleWork late(60000, 300, [&runs] { ++runs; });
        QTRY_COMPARE(runs, 1);
        busy.stop();

        int early = 0;
        IdleWork now(60000, 60000, [&early] { ++early; });
        now.runNow();
        now.runNow();
        QCOMPARE(early, 1);
        QVERIFY(now.hasRun());
    }
};

QTEST_GUILESS_MAIN(tst_IdleWork)
#include "tst_IdleWork.moc"
