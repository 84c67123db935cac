/*
 * Posts a hundred numbered jobs to a SerialQueue from the test thread, drains it, then checks that
 * they ran in posting order on the queue's own named thread.
 */
#include "Foundation/SerialQueue.h"

#include <QMutex>
#include <QTest>

class tst_SerialQueue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runsInOrderOnItsOwnThread()
    {
        SerialQueue queue(QStringLiteral("test.queue"));
        QList<int> order;
        QMutex mutex;
        bool wrongThread = false;
        for (int i = 0; i < 100; ++i) {
            queue.post([&, i] {
                QMutexLocker lock(&mutex);
                wrongThread = wrongThread || !queue.isCurrent() ||
                              QThread::currentThread()->objectName() != queue.name();
                order.append(i);
            });
        }
        // The jobs hold these locals by reference and the checks below read them without the
        // mutex, so all jobs must be done by here.
        queue.drain();
        QCOMPARE(order.size(), 100);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(order.at(i), i);
        QVERIFY(!wrongThread);
        QVERIFY(!queue.isCurrent());
    }
};

QTEST_GUILESS_MAIN(tst_SerialQueue)
#include "tst_SerialQueue.moc"
