/*
 * Drives KSKeyPanel and KSAnimationPanel with a RecordingWindowState passed to their constructors,
 * which records the window flags they request and tells them whether a compositor is present. The
 * key panel tests cover level, desktops and how alpha becomes opacity or hiding. The animation
 * panel tests advance a SteppedAnimationDriver by exact milliseconds, so the frame can be checked
 * at a chosen moment. State object and clock are declared before the panel and so outlive it.
 */
#include "RecordingWindowState.h"
#include "SteppedAnimationDriver.h"
#include "Widgets/Windows/KSAnimationPanel.h"
#include "Widgets/Windows/KSKeyPanel.h"

#include <QSignalSpy>
#include <QTest>

class tst_KSPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowStatesFollowLevelAndDesktops_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("allDesktops");
        QTest::addColumn<WindowState::Flags>("flags");
        QTest::newRow("normal") << KSPanel::normalLevel << false << WindowState::Flags();
        // QTest wants a row's values to have exactly the column's type, so a lone flag is wrapped
        // in Flags; joining two with | already yields Flags.
        QTest::newRow("quick ask: floating")
            << KSPanel::floatingLevel << false << WindowState::Flags(WindowState::KeepAbove);
        QTest::newRow("launcher icon and side bar: status, every desktop")
            << KSPanel::statusLevel << true << (WindowState::KeepAbove | WindowState::OnAllDesktops);
        QTest::newRow("every desktop only")
            << KSPanel::normalLevel << true << WindowState::Flags(WindowState::OnAllDesktops);
    }

    void windowStatesFollowLevelAndDesktops()
    {
        QFETCH(int, level);
        QFETCH(bool, allDesktops);
        QFETCH(WindowState::Flags, flags);
        RecordingWindowState states;
        KSKeyPanel panel(nullptr, &states);
        panel.setLevel(level);
        panel.setOnAllDesktops(allDesktops);
        QCOMPARE(states.lastFlags(), flags);
        // The request has to name this panel's own native window, although the panel is never
        // shown here.
        QCOMPARE(states.calls.last().window.data(), panel.windowHandle());
        QVERIFY(panel.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    }

    // Without a compositor, alpha 0 hides the window, a positive alpha shows it, and the opacity
    // stays 1. Hiding by alpha is kept apart from orderOut: both must allow the panel before it is
    // visible.
    void withoutCompositorAlphaZeroHides()
    {
        RecordingWindowState states;
        states.compositor = false;
        KSKeyPanel panel(nullptr, &states);
        panel.orderFront();
        QVERIFY(panel.isVisible());

        panel.setAlphaValue(0);
        QVERIFY(!panel.isVisible());
        QCOMPARE(panel.alphaValue(), 0.0);
        panel.setAlphaValue(0.6);
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.alphaValue(), 0.6);
        QCOMPARE(panel.windowOpacity(), 1.0);

        // Ordered out by its owner, the panel stays out whatever its alpha.
        panel.orderOut();
        panel.setAlphaValue(0);
        panel.setAlphaValue(1);
        QVERIFY(!panel.isVisible());

        // Ordered front while transparent, it appears once its alpha rises.
        panel.setAlphaValue(0);
        panel.orderFront();
        QVERIFY(!panel.isVisible());
        panel.setAlphaValue(1);
        QVERIFY(panel.isVisible());
    }

    void withCompositorAlphaIsOpacity()
    {
        RecordingWindowState states;
        KSKeyPanel panel(nullptr, &states);
        panel.orderFront();
        panel.setAlphaValue(0);
        // Full transparency leaves the window shown; only its opacity drops to 0.
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.windowOpacity(), 0.0);
    }

    // The first row moves the frame 10 points, the second 1100 by 600 with a new size; both must
    // arrive at the same millisecond.
    void animatedFrameChangeLastsItsTimeWhateverTheDistance_data()
    {
        QTest::addColumn<QRect>("target");
        QTest::newRow("a few points") << QRect(110, 100, 200, 300);
        QTest::newRow("across the screen") << QRect(1200, 700, 400, 600);
    }

    void animatedFrameChangeLastsItsTimeWhateverTheDistance()
    {
        QFETCH(QRect, target);
        SteppedAnimationDriver clock;
        RecordingWindowState states;
        KSAnimationPanel panel(nullptr, &states);
        QCOMPARE(panel.time(), 0.2);
        panel.setGeometry(100, 100, 200, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy finished(&panel, &KSAnimationPanel::frameAnimationFinished);

        panel.setFrame(target, true);
        // The time of 0.2 s is 200 ms: after 100 the frame is between start and target, after 199
        // it is still short, and one more millisecond lands it.
        clock.step(100);
        QVERIFY(panel.geometry() != target);
        QVERIFY(panel.geometry() != QRect(100, 100, 200, 300));
        clock.step(99);
        QVERIFY(panel.geometry() != target);
        clock.step(1);
        QCOMPARE(panel.geometry(), target);
        QCOMPARE(finished.size(), 1);
    }

    void aNewFrameChangeReplacesTheRunningOne()
    {
        SteppedAnimationDriver clock;
        RecordingWindowState states;
        KSAnimationPanel panel(nullptr, &states);
        panel.setGeometry(0, 0, 100, 100);
        panel.show();
        QSignalSpy finished(&panel, &KSAnimationPanel::frameAnimationFinished);

        panel.setFrame(QRect(500, 0, 100, 100), true);
        clock.step(100);
        const QRect second(0, 400, 100, 100);
        panel.setFrame(second, true);
        // The second move starts at 100 ms with a full 200 ms of its own: 150 more leave it
        // running, and the last 50 finish it. The replaced move must not emit
        // frameAnimationFinished, hence a single signal.
        clock.step(150);
        QVERIFY(panel.geometry() != second);
        clock.step(50);
        QCOMPARE(panel.geometry(), second);
        QCOMPARE(finished.size(), 1);

        // Unanimated, the frame is set inside the call, with no clock step.
        panel.setFrame(QRect(7, 7, 50, 50), false);
        QCOMPARE(panel.geometry(), QRect(7, 7, 50, 50));
    }

    void aJustShownPanelMovesFromWhereItLanded()
    {
        SteppedAnimationDriver clock;
        RecordingWindowState states;
        KSAnimationPanel panel(nullptr, &states);
        QList<QRect> reported;
        connect(&panel, &KSAnimationPanel::frameChanged, this,
                [&](const QRect &frame) { reported.append(frame); });
        panel.setGeometry(0, 0, 100, 100);
        panel.show();
        panel.setFrame(QRect(400, 0, 100, 100), true);
        panel.move(40, 0); // where the window manager puts the new window
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        clock.step(100);
        // 40 + (400 - 40) / 2 = 220; a move that began at the requested x of 0 would be at 200.
        QCOMPARE(panel.geometry(), QRect(220, 0, 100, 100)); // half-way from where it landed
        clock.step(100);
        QCOMPARE(panel.geometry(), QRect(400, 0, 100, 100));
        QVERIFY(reported.contains(QRect(40, 0, 100, 100)));
        QCOMPARE(reported.last(), QRect(400, 0, 100, 100));

        // Hidden before it is on screen, it takes the frame at once.
        KSAnimationPanel hidden(nullptr, &states);
        hidden.show();
        hidden.setFrame(QRect(300, 300, 50, 50), true);
        hidden.hide();
        // No clock step comes between: hide() itself has to complete the move that was still
        // waiting.
        QCOMPARE(hidden.geometry(), QRect(300, 300, 50, 50));
    }
};

QTEST_MAIN(tst_KSPanel)
#include "tst_KSPanel.moc"
