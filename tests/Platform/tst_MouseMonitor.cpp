#include "Platform/ScreenSpace.h"
#include "RecordingMouseMonitor.h"

#include <QTest>

class tst_MouseMonitor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void subscribersGetWhatTheyAskFor()
    {
        RecordingMouseMonitor monitor;
        QList<QString> seen;
        const int clicks =
            monitor.subscribe(MouseMonitor::LeftMouseUp | MouseMonitor::RightMouseUp,
                              [&](MouseMonitor::EventType, const QPointF &) { seen << "clicks"; });
        const int moves =
            monitor.subscribe(MouseMonitor::MouseMoved, [&](MouseMonitor::EventType, const QPointF &p) {
                seen << QStringLiteral("move %1").arg(p.x());
            });
        // An empty mask can match no event, so it gets 0 instead of an id and leaves no entry in
        // `wantedChanges` below.
        QCOMPARE(monitor.subscribe({}, [](MouseMonitor::EventType, const QPointF &) {}), 0);

        monitor.send(MouseMonitor::MouseMoved, QPointF(7, 8));
        monitor.send(MouseMonitor::RightMouseUp, QPointF());
        QCOMPARE(seen, (QList<QString>{"move 7", "clicks"}));

        // The monitor hears of each change of the union only, so it listens exactly as long as needed.
        monitor.unsubscribe(clicks);
        monitor.unsubscribe(moves);
        using Mask = MouseMonitor::EventMask;
        const Mask clickMask = MouseMonitor::LeftMouseUp | MouseMonitor::RightMouseUp;
        QCOMPARE(monitor.wantedChanges, (QList<Mask>{clickMask, clickMask | MouseMonitor::MouseMoved,
                                                     Mask(MouseMonitor::MouseMoved), Mask()}));
    }

    void handlersMayUnsubscribeWhileEventsGoOut()
    {
        RecordingMouseMonitor monitor;
        int second = 0, secondCalls = 0, firstCalls = 0;
        int first = 0;
        // `first` is captured by reference because its id exists only once `subscribe` has
        // returned, after the handler was built.
        first = monitor.subscribe(MouseMonitor::LeftMouseUp, [&](MouseMonitor::EventType, const QPointF &) {
            ++firstCalls;
            monitor.unsubscribe(first);
            monitor.unsubscribe(second); // a close rule can end another popover's subscription
        });
        second = monitor.subscribe(MouseMonitor::LeftMouseUp,
                                   [&](MouseMonitor::EventType, const QPointF &) { ++secondCalls; });
        monitor.send(MouseMonitor::LeftMouseUp, QPointF());
        monitor.send(MouseMonitor::LeftMouseUp, QPointF());
        QCOMPARE(firstCalls, 1);
        // The second handler was still subscribed when the first event went out; being ended
        // during that dispatch must already keep it from being called.
        QCOMPARE(secondCalls, 0);
        QVERIFY(!monitor.wanted());
    }

    void screenSpaceFlipsAroundThePrimaryBottom()
    {
        const ScreenSpace space(900);
        // A rectangle's y-up origin is its lower edge, so the height counts too: 900 - 20 - 40 =
        // 840. A point has none: 900 - 0 = 900.
        QCOMPARE(space.toYUp(QRectF(10, 20, 100, 40)), QRectF(10, 840, 100, 40));
        QCOMPARE(space.toQt(QRectF(10, 840, 100, 40)), QRectF(10, 20, 100, 40));
        QCOMPARE(space.toYUp(QPointF(5, 0)), QPointF(5, 900));
        QCOMPARE(space.toQt(QPointF(5, 900)), QPointF(5, 0));
        // A screen above the primary one has negative Qt y and lies above 900 in y-up space.
        QCOMPARE(space.toYUp(QRectF(0, -1080, 1920, 1080)), QRectF(0, 900, 1920, 1080));
    }
};

QTEST_GUILESS_MAIN(tst_MouseMonitor)
#include "tst_MouseMonitor.moc"
