// When streaming answers are saved: the first update and every end or failure at once, growth at most
// every 200 ms, and then the newest answers.
#include "Core/Chat/AnswerSaveThrottle.h"

#include <QTest>

class tst_AnswerSaveThrottle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savesGrowthAtMostEveryIntervalAndEndsAtOnce()
    {
        AnswerSaveThrottle throttle(200);
        QCOMPARE(throttle.update(1000, false), std::optional<int>(0)); // the first piece
        throttle.saved(1000);
        QCOMPARE(throttle.update(1050, false), std::optional<int>(150)); // waits out the interval
        QCOMPARE(throttle.update(1100, false), std::nullopt);            // already waiting
        QCOMPARE(throttle.update(1120, true), std::optional<int>(0));    // an answer ended: at once
        throttle.saved(1120);
        QVERIFY(!throttle.waitOver()); // nothing new since the save
        QCOMPARE(throttle.update(1200, false), std::optional<int>(120));
        QVERIFY(throttle.waitOver()); // the newest answers go now
        throttle.saved(1320);
        QCOMPARE(throttle.update(1600, false), std::optional<int>(0)); // the last save is old enough
    }
};

QTEST_APPLESS_MAIN(tst_AnswerSaveThrottle)
#include "tst_AnswerSaveThrottle.moc"
