#include "SideBarFixture.h"

#include <QTest>

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row,
// so the two names must be changed together.
class tst_OrbelManager : public QObject
{
    Q_OBJECT
    using Frames = QList<FakeSideBarWindow::FrameChange>;

private Q_SLOTS:
    // On the right the slide runs from 1920 - 1 = 1919 to 1920 - 440 = 1480; on the left from 1 -
    // 440 = -439 to 0. Either way one point of the panel overlaps the screen at the start.
    void showSlidesInFromOnePointInsideTheEdge_data()
    {
        QTest::addColumn<bool>("onRight");
        QTest::addColumn<qreal>("startX");
        QTest::addColumn<qreal>("endX");
        QTest::newRow("right") << true << 1919.0 << 1480.0;
        QTest::newRow("left") << false << -439.0 << 0.0;
    }
    void showSlidesInFromOnePointInsideTheEdge()
    {
        QFETCH(bool, onRight);
        QFETCH(qreal, startX);
        QFETCH(qreal, endX);
        SideBarFixture f;
        f.start();
        FakeSideBarWindow &panel = f.sideBarPanel();
        // Parked: invisible, one point inside the right edge; the first size is 440 by the band's height.
        QCOMPARE(f.orbel->maxSize(), QSizeF(1920 - 132, 860));
        QCOMPARE(f.orbel->nomalSize(), QSizeF(440, 860));
        QCOMPARE(panel.frame(), QRectF(1919, 0, 440, 860));
        QCOMPARE(panel.alphaValue(), 0.0);

        // Start-up has already placed the panel, so the record is emptied to leave just the three
        // changes made by show().
        panel.frames.clear();
        f.orbel->show(f.desktop.screens.first(), onRight);
        // y = 90 + (948 - 860) / 2; the start is instant, the slide takes 0.22 s.
        QCOMPARE(panel.frames, (Frames{{QRectF(0, 0, 440, 860), false, 0},
                                       {QRectF(startX, 134, 440, 860), true, 0},
                                       {QRectF(endX, 134, 440, 860), true, 0.22}}));
        // The panel is opaque from the start of the slide; only its position is animated.
        QCOMPARE(panel.alphaValue(), 1.0);
        QVERIFY(panel.key);
        // The first show swaps the stored size of 440 by 860 for 400 by 700, although the slide
        // recorded above still used the first size.
        QCOMPARE(f.orbel->nomalSize(), QSizeF(400, 700));
        QVERIFY(f.orbel->orbelAnimate());
        // orbelBarShowed turns true when the slide ends, not when show() is called. Until then
        // orbelAnimate is what tells that the bar is on its way.
        QVERIFY(!f.orbel->orbelBarShowed.value());
        f.scheduler.advance(OrbelManager::slideMs);
        QVERIFY(!f.orbel->orbelAnimate());
        QVERIFY(f.orbel->orbelBarShowed.value());

        // Later shows leave the size alone.
        f.orbel->hide(false);
        f.scheduler.advance(OrbelManager::slideMs);
        // Counting starts after the first show and a complete hide, so the one size change made by
        // the first show is not included.
        int sizeChanges = 0;
        connect(f.orbel.get(), &OrbelManager::nomalSizeChanged, this, [&] { ++sizeChanges; });
        f.showSideBar();
        QCOMPARE(sizeChanges, 0);
    }

    // One slide has to finish before the next may start. A show during a hide is dropped rather
    // than queued, so the hide still ends with the bar away and transparent. A hide during a show
    // is dropped too, unless it is forced, in which case it replaces the running slide.
    void slidesDoNotOverlapUnlessTheHideIsForced()
    {
        SideBarFixture f;
        f.start();
        f.showSideBar();
        f.orbel->hide(false);
        f.sideBarPanel().frames.clear();
        f.orbel->show(f.desktop.screens.first(), true); // during the hide: dropped
        QVERIFY(f.sideBarPanel().frames.isEmpty());
        f.scheduler.advance(OrbelManager::slideMs);
        QVERIFY(!f.orbel->orbelBarShowed.value());
        QCOMPARE(f.sideBarPanel().alphaValue(), 0.0);

        f.orbel->show(f.desktop.screens.first(), true);
        f.orbel->hide(false); // during the show, not forced: dropped
        // 1480 is the show's own target, which proves that the unforced hide added no frame of its
        // own; the forced one then sends the panel to 1919.
        QCOMPARE(f.sideBarPanel().frames.last().frame.x(), 1480.0);
        f.orbel->hide(true);
        QCOMPARE(f.sideBarPanel().frames.last().frame.x(), 1919.0);
    }

    // Showing a bar that is already pinned moves nothing. The pinned state drops at once and comes
    // back 100 ms later, which makes the pin blink as the answer to the request.
    void aShowWhilePinnedFlashesInPlace()
    {
        SideBarFixture f;
        f.start();
        f.showSideBar();
        // Pinned before the signal is connected, so the list holds only the changes caused by
        // show().
        f.orbel->setUserNailed(true);
        QList<bool> nailed;
        connect(f.orbel.get(), &OrbelManager::userNailedChanged, this,
                [&] { nailed.append(f.orbel->userNailed()); });
        f.sideBarPanel().frames.clear();
        f.orbel->show(f.desktop.screens.first(), true);
        QVERIFY(f.sideBarPanel().frames.isEmpty());
        // Stopping at 99 ms and then adding 1 ms fixes the moment of the return: a flash that is
        // shorter or longer fails one of the two comparisons.
        f.scheduler.advance(99);
        QCOMPARE(nailed, QList<bool>{false});
        f.scheduler.advance(1);
        QCOMPARE(nailed, (QList<bool>{false, true}));
        // Pinned, the side bar does not hide either.
        f.orbel->hide(false);
        // The record was cleared before show(), so its being empty here covers both the flash and
        // the refused hide.
        QVERIFY(f.sideBarPanel().frames.isEmpty());
    }

    // The panel's centre picks the edge. At x 739 the centre is 739 + 220 = 959, left of the
    // middle at 960, so the target is 1 - 440 = -439. At 740 the centre is exactly 960, and the
    // tie goes right, to 1919.
    void hideLeavesOnePointAtTheNearerEdge_data()
    {
        QTest::addColumn<qreal>("x");
        QTest::addColumn<qreal>("targetX");
        QTest::addColumn<bool>("iconRight");
        QTest::newRow("left of centre") << 739.0 << -439.0 << false;
        QTest::newRow("centre on the screen's centre") << 740.0 << 1919.0 << true;
        QTest::newRow("right") << 1480.0 << 1919.0 << true;
    }
    void hideLeavesOnePointAtTheNearerEdge()
    {
        QFETCH(qreal, x);
        QFETCH(qreal, targetX);
        QFETCH(bool, iconRight);
        SideBarFixture f;
        f.start();
        f.showSideBar();
        // Only x differs from where show() put the panel, and the hide must keep the panel's y and
        // size.
        f.sideBarPanel().moveByUser(QRectF(x, 134, 440, 860));
        f.orbel->hide(false);
        QCOMPARE(f.sideBarPanel().frames.last().frame, QRectF(targetX, 134, 440, 860));
        QCOMPARE(f.sideBarPanel().frames.last().seconds, 0.22);
        // The icon moves to the side the panel left by.
        QCOMPARE(f.icon->isRight(), iconRight);
        // The side is stored only when the icon really changes sides. It starts on the right, so a
        // hide to the right leaves the key absent, while a hide to the left writes it.
        QCOMPARE(f.settings().value(SettingsKeys::iconIsRight).isValid(), !iconRight);
        QCOMPARE(f.sideBarPanel().alphaValue(), 1.0); // still visible while it slides out
        // Opacity drops to 0 only when the slide has ended; dropping it earlier would make the
        // panel vanish in place.
        f.scheduler.advance(OrbelManager::slideMs);
        QCOMPARE(f.sideBarPanel().alphaValue(), 0.0);
        QVERIFY(!f.orbel->orbelBarShowed.value());
        // One full show and hide leads to exactly one boot-up prompt.
        QCOMPARE(f.links.bootUpPrompts, 1);
    }

    // A gap under 30 points snaps and a gap of 30 does not. At x 1451 the right gap is 1920 - 1451
    // - 440 = 29, so the panel goes to 1480; at 1450 the gap is 30, so it stays and becomes
    // pinned. The left edge follows the same limit: 29 snaps to 0, 30 stays.
    void aDroppedPanelSnapsToANearEdgeOrStaysPinned_data()
    {
        QTest::addColumn<qreal>("x");
        QTest::addColumn<qreal>("snappedX");
        QTest::addColumn<bool>("pinned");
        QTest::newRow("29 from the right") << 1451.0 << 1480.0 << false;
        QTest::newRow("29 from the left") << 29.0 << 0.0 << false;
        QTest::newRow("30 from the right, far from the left") << 1450.0 << 1450.0 << true;
        QTest::newRow("30 from both") << 30.0 << 30.0 << true;
    }
    void aDroppedPanelSnapsToANearEdgeOrStaysPinned()
    {
        QFETCH(qreal, x);
        QFETCH(qreal, snappedX);
        QFETCH(bool, pinned);
        SideBarFixture f;
        f.desktop.screens = {QRectF(0, 0, 1920, 1080)};
        f.start();
        f.showSideBar();
        f.sideBarPanel().moveByUser(QRectF(x, 100, 440, 860));
        // A move by the user only raises this flag. The snap or pin is decided at the mouse-up,
        // which also clears the flag, so the panel is not pulled away while it is still being
        // dragged.
        QVERIFY(f.orbel->orbelBarWindowMoved());
        // The mouse-up that ends the drag reaches the local monitor.
        f.desktop.local.send(MouseMonitor::LeftMouseUp, QPointF());
        QVERIFY(!f.orbel->orbelBarWindowMoved());
        QCOMPARE(f.sideBarPanel().frame(), QRectF(snappedX, 100, 440, 860));
        QCOMPARE(f.orbel->userNailed(), pinned);
        // The animating state is set in every row, even where the panel keeps its place and is
        // pinned, and it lasts for one slide time.
        QVERIFY(f.orbel->orbelAnimate());
        f.scheduler.advance(OrbelManager::slideMs);
        QVERIFY(!f.orbel->orbelAnimate());
    }

    // Forcing lifts the 30-point limit. At x 700 the gaps are 700 on the left and 1920 - 1140 =
    // 780 on the right, so the panel goes left; at 740 both gaps are 740, and the tie goes right,
    // as it does for a hide.
    void aForcedSnapGoesToTheNearerEdgeTiesRight_data()
    {
        QTest::addColumn<qreal>("x");
        QTest::addColumn<qreal>("snappedX");
        QTest::newRow("nearer left") << 700.0 << 0.0;
        QTest::newRow("equal gaps") << 740.0 << 1480.0;
    }
    void aForcedSnapGoesToTheNearerEdgeTiesRight()
    {
        QFETCH(qreal, x);
        QFETCH(qreal, snappedX);
        SideBarFixture f;
        f.start();
        f.showSideBar();
        f.sideBarPanel().moveByUser(QRectF(x, 100, 440, 860));
        f.orbel->setUserNailed(true);
        f.orbel->setUserNailed(false); // the pin control unpins, then snaps
        f.orbel->snapToEdge(true);
        QCOMPARE(f.sideBarPanel().frame().x(), snappedX);
    }

    // The radius is 12, or 0 on the side that lies flush with a screen edge, so no notch shows
    // between the panel and that edge. The right side is flush at 1480 because 1480 + 440 = 1920.
    void cornersAreSquareWhereThePanelTouchesTheEdge_data()
    {
        QTest::addColumn<qreal>("x");
        QTest::addColumn<qreal>("left");
        QTest::addColumn<qreal>("right");
        QTest::newRow("flush left") << 0.0 << 0.0 << 12.0;
        QTest::newRow("middle") << 700.0 << 12.0 << 12.0;
        QTest::newRow("flush right") << 1480.0 << 12.0 << 0.0;
    }
    void cornersAreSquareWhereThePanelTouchesTheEdge()
    {
        QFETCH(qreal, x);
        QFETCH(qreal, left);
        QFETCH(qreal, right);
        SideBarFixture f;
        f.start();
        f.showSideBar();
        f.sideBarPanel().moveByUser(QRectF(x, 100, 440, 860));
        QCOMPARE(f.orbel->corners(), (OrbelManager::Corners{left, right}));
    }

    // The panel's left edge at 1480 less the 10-point margin gives a limit of 1470, so 1471 counts
    // as inside and 1469 as outside. The tray click lies far outside that margin and is spared
    // only by the tray rectangle. Being pinned or prohibited keeps the bar open even for a click
    // that would otherwise hide it.
    void aClickElsewhereHides_data()
    {
        QTest::addColumn<QPointF>("click");
        QTest::addColumn<bool>("withTray");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<bool>("prohibited");
        QTest::addColumn<bool>("hides");
        // The panel stands at (1480, 134, 440, 860); the tray icon at (1800, 1050, 24, 24).
        QTest::newRow("inside the 10-point margin") << QPointF(1471, 500) << true << false << false << false;
        QTest::newRow("just outside the margin") << QPointF(1469, 500) << true << false << false << true;
        QTest::newRow("on the tray icon") << QPointF(1810, 1060) << true << false << false << false;
        QTest::newRow("elsewhere") << QPointF(300, 300) << true << false << false << true;
        QTest::newRow("elsewhere, no tray") << QPointF(300, 300) << false << false << false << true;
        QTest::newRow("elsewhere, pinned") << QPointF(300, 300) << true << true << false << false;
        QTest::newRow("elsewhere, prohibited") << QPointF(300, 300) << true << false << true << false;
    }
    void aClickElsewhereHides()
    {
        QFETCH(QPointF, click);
        QFETCH(bool, withTray);
        QFETCH(bool, pinned);
        QFETCH(bool, prohibited);
        QFETCH(bool, hides);
        SideBarFixture f;
        if (withTray)
            f.links.statusItem = QRectF(1800, 1050, 24, 24);
        f.start();
        f.showSideBar();
        f.orbel->setUserNailed(pinned);
        f.orbel->prohibitionClose = prohibited;
        // The pointer position and the event carry the same point, so the outcome does not depend
        // on which of them is read.
        f.desktop.mouse = click;
        f.desktop.global.send(MouseMonitor::LeftMouseDown, click);
        // No time has to pass here: the fake window reports the target of a slide at once, and
        // 1919 is where a hide to the right ends.
        QCOMPARE(f.sideBarPanel().frame().x() == 1919, hides);
    }

    // Each refused row breaks one condition. Being signed in by device is fine while unbound but
    // not once bound; an unknown state is refused even with an account sign-in.
    void whenItMayOpen_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("updateForced");
        QTest::addColumn<AppState>("state");
        QTest::addColumn<AppLoginState>("login");
        QTest::addColumn<bool>("iscreenAlert");
        QTest::addColumn<bool>("canShow");
        QTest::newRow("allowed") << true << false << AppState::unbing << AppLoginState::deviceLogin << false
                                 << true;
        QTest::newRow("switched off")
            << false << false << AppState::unbing << AppLoginState::deviceLogin << false << false;
        QTest::newRow("update forced")
            << true << true << AppState::unbing << AppLoginState::deviceLogin << false << false;
        QTest::newRow("state unknown")
            << true << false << AppState::unknow << AppLoginState::accountLogin << false << false;
        QTest::newRow("bound, device sign-in")
            << true << false << AppState::binged << AppLoginState::deviceLogin << false << false;
        QTest::newRow("bound, account")
            << true << false << AppState::binged << AppLoginState::accountLogin << false << true;
        QTest::newRow("text handed over")
            << true << false << AppState::unbing << AppLoginState::deviceLogin << true << false;
    }
    void whenItMayOpen()
    {
        QFETCH(bool, switchOn);
        QFETCH(bool, updateForced);
        QFETCH(AppState, state);
        QFETCH(AppLoginState, login);
        QFETCH(bool, iscreenAlert);
        QFETCH(bool, canShow);
        SideBarFixture f;
        f.start();
        f.context.orbelEnabled.send({switchOn, false});
        f.links.updateForced = updateForced;
        f.context.appstate.send(state);
        f.context.loginState.send(login);
        f.context.isIscreenAlert = iscreenAlert;
        QCOMPARE(f.orbel->canShow(), canShow);
        f.orbel->show(f.desktop.screens.first(), true);
        // canShow() is more than advice to callers: show() applies the same conditions itself, so
        // a refused call leaves the panel transparent.
        QCOMPARE(f.sideBarPanel().alphaValue(), canShow ? 1.0 : 0.0);
    }

    // With the guide stored as not done, show() opens the guide once and returns without starting
    // a slide, so no animating state is left behind to block later calls.
    void anUnfinishedGuideOpensInstead()
    {
        SideBarFixture f;
        f.settings().setValue(SettingsKeys::guideViewKey, false);
        f.start();
        f.orbel->show(f.desktop.screens.first(), true);
        QCOMPARE(f.links.guideShown, 1);
        QCOMPARE(f.sideBarPanel().alphaValue(), 0.0);
        QVERIFY(!f.orbel->orbelAnimate());
    }

    // The panel keeps its size and its relative place, not its coordinates. The second screen's
    // middle is (1920 + 640, 360), so the frame starts at x 2560 - 220 = 2340 and y 360 - 430 =
    // -70. The negative y is expected: a panel 860 high does not fit a screen of 720, and it is
    // neither shrunk nor pushed inside.
    void aPinnedSideBarMovesToAnotherScreenKeepingItsPlace()
    {
        SideBarFixture f;
        f.desktop.screens = {QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1280, 720)};
        f.start();
        f.showSideBar();
        f.sideBarPanel().moveByUser(QRectF(740, 110, 440, 860)); // centre (960, 540): the screen's middle
        f.orbel->setUserNailed(true);
        f.orbel->moveToScreen(f.desktop.screens.at(1));
        QCOMPARE(f.sideBarPanel().frame(), QRectF(1920 + 640 - 220, 360 - 430, 440, 860));
        QCOMPARE(f.orbel->screenFrame(), f.desktop.screens.at(1));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file
// rather than in a header.
QTEST_MAIN(tst_OrbelManager)
#include "tst_OrbelManager.moc"
