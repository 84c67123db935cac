/*
 * Runs the icon manager on a fake desktop with a hand-driven clock and checks where the icon
 * stands, when it shows and how it answers pointer, key and settings changes. Each test builds its
 * own fixture, so no manager or recorded frame carries over to the next. Settings and screens that
 * matter at creation are written before the managers are made; pointer moves and clicks are then
 * injected through the fake monitors, and the results are read from the manager, the stored
 * settings and the frames the fake windows recorded. Work queued for the next loop turn needs an
 * advance by 0, and slides need their full duration, before the end state can be checked.
 */
#include "Foundation/Log/AnalyticsSink.h"
#include "SideBarFixture.h"

#include <QKeyEvent>
#include <QTest>
#include <QWindow>

namespace {
// Must equal the fixture's default screen: tests pass it to the managers and compute expected
// frames from its size.
constexpr QRectF firstScreen(0, 0, 1920, 1080);

// Records the usage events logged while it lives.
struct EventLog
{
    // Declared before the observer id, so the list exists by the time the observer that appends to
    // it is registered.
    QStringList names;
    int id = AnalyticsSink::instance().addObserver(
        [this](const QString &name, const std::optional<QVariantMap> &) { names.append(name); });
    // The observer holds a pointer to this object, so it has to be removed before the object goes
    // away; otherwise a later test's event would write into a dead list.
    ~EventLog() { AnalyticsSink::instance().removeObserver(id); }
};
} // namespace

// The expected frames follow from one geometry. The panel is 200 by 110 points and the visible
// content sits in its middle, so content 80 wide leaves a margin of (200 - 80) / 2 = 60 on each
// side, and it is the content, not the panel, that touches the screen's edge. Y grows upwards, and
// the stored ratio gives the height of the panel's centre: 0.8 * 1080 = 864, less half of 110,
// puts the panel's origin at 809.
class tst_IconManager : public QObject
{
    Q_OBJECT

    // An icon 80 points wide shown on the first screen, settled.
    static void showWide(SideBarFixture &f)
    {
        // The natural width depends on the hot key's text, so a fixed width is set before showing
        // to make the expected frames exact numbers.
        f.icon->setContentWidth(80);
        f.icon->showIcon(firstScreen, true);
        // Lets the move finish, so that frames and alpha read afterwards are final and later
        // counts start from rest.
        f.scheduler.advance(IconManager::autoMoveMs);
    }

private Q_SLOTS:
    void theIconTouchesTheEdge_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QRectF>("frame");
        // At the left the panel hangs 60 points off the screen, so the content runs from 0 to 80.
        // At the right 1920 - 200 + 60 = 1780, and the content ends at 1780 + 60 + 80 = 1920.
        QTest::newRow("left") << false << QRectF(-60, 809, 200, 110);
        QTest::newRow("right") << true << QRectF(1780, 809, 200, 110);
    }
    void theIconTouchesTheEdge()
    {
        QFETCH(bool, right);
        QFETCH(QRectF, frame);
        SideBarFixture f;
        f.start();
        f.icon->setOnRight(right);
        showWide(f);
        QCOMPARE(f.iconPanel().frame(), frame);
        QCOMPARE(f.iconPanel().alphaValue(), 1.0);
        QVERIFY(f.icon->iconShowed());
    }

    // Settings are read when a manager is made, so the second half makes the managers anew after
    // writing the values. 0.25 is exact in a float, which keeps the last comparison free of
    // rounding.
    void storedSettingsWinOverTheDefaults()
    {
        SideBarFixture f;
        f.make();
        QVERIFY(f.icon->pined());
        QVERIFY(f.icon->isRight());
        QCOMPARE(f.icon->iconRatioY(), 0.8f);

        f.settings().setValue(SettingsKeys::iconPined, false);
        f.settings().setValue(SettingsKeys::iconIsRight, false);
        f.settings().setValue(SettingsKeys::iconRatioY, 0.25);
        f.make();
        QVERIFY(!f.icon->pined());
        QVERIFY(!f.icon->isRight());
        QCOMPARE(f.icon->iconRatioY(), 0.25f);
    }

    // The pointer must come within 10 points of the edge to call the icon, but may then wander up
    // to 160 points away before it leaves. The wider strip for leaving keeps the icon from
    // flickering while the pointer travels onto it.
    void anUnpinnedIconComesAndGoesWithThePointerAtTheEdge()
    {
        SideBarFixture f;
        // Has to be stored before the start, since the default is pinned and a pinned icon would
        // already be showing.
        f.settings().setValue(SettingsKeys::iconPined, false);
        f.desktop.screens = {firstScreen, QRectF(1920, 0, 1920, 1080)};
        f.start();
        QVERIFY(!f.icon->iconShowed());
        f.moveMouse({1909, 500}); // 11 points from the first screen's right edge
        QVERIFY(!f.icon->iconShowed());
        f.moveMouse({3831, 500}); // within 10 points of the second screen's right edge
        QVERIFY(f.icon->iconShowed());
        QCOMPARE(f.icon->screenFrame(), QRectF(1920, 0, 1920, 1080));
        f.scheduler.advance(IconManager::autoMoveMs);

        f.moveMouse({3840 - 160, 200}); // still in the 160-point strip
        QVERIFY(f.icon->iconShowed());
        // One point past the strip: 3840 - 161 = 3679.
        f.moveMouse({3840 - 161, 200});
        QVERIFY(!f.icon->iconShowed());
        // The shown flag drops at once while the panel is still opaque; alpha reaches 0 only when
        // the move has run its time. Code that needs the icon to be off the screen can't go by the
        // flag alone.
        QCOMPARE(f.iconPanel().alphaValue(), 1.0);
        f.scheduler.advance(IconManager::autoMoveMs);
        QCOMPARE(f.iconPanel().alphaValue(), 0.0);
    }

    // Hidden while the guide is open, the icon comes as the guide ends, with no pointer move.
    void theIconComesWhenTheGuideCloses()
    {
        SideBarFixture f;
        // False means the guide has not been finished, which holds the icon back even when it is
        // asked to show, as the next lines do.
        f.settings().setValue(SettingsKeys::guideViewKey, false);
        f.start();
        f.icon->showOnMouseScreen(true);
        QVERIFY(!f.icon->iconShowed());
        f.settings().setValue(SettingsKeys::guideViewKey, true);
        // The manager reacts to the stored setting on the next turn of the loop, not inside the
        // write.
        f.scheduler.advance(0);
        QVERIFY(f.icon->iconShowed());
        QCOMPARE(f.iconPanel().alphaValue(), 1.0);
    }

    // Started before the sign-in state is known, the icon comes to its edge as soon as it is, with no
    // pointer move and no side-bar show.
    void theIconComesWhenTheSignInStateAllowsIt_data()
    {
        QTest::addColumn<AppState>("later");
        QTest::addColumn<AppLoginState>("login");
        QTest::newRow("device not tied to an account") << AppState::unbing << AppLoginState::unLogin;
        QTest::newRow("account signed in") << AppState::binged << AppLoginState::accountLogin;
    }
    void theIconComesWhenTheSignInStateAllowsIt()
    {
        QFETCH(AppState, later);
        QFETCH(AppLoginState, login);
        SideBarFixture f;
        f.context.appstate.send(AppState::unknow);
        // Far from both edges, so the pointer can't be what brings the icon.
        f.desktop.mouse = {700, 400};
        f.start();
        // Waits out the settling check as well, to show that it does not bring the icon in while
        // the sign-in state is unknown.
        f.scheduler.advance(IconManager::settleMs);
        QVERIFY(!f.icon->iconShowed());

        f.context.appstate.send(later);
        f.scheduler.advance(0);
        if (later == AppState::binged) {
            QVERIFY(!f.icon->iconShowed()); // an account's device waits for the account's sign-in
            f.context.loginState.send(login);
            f.scheduler.advance(0);
        }
        QVERIFY(f.icon->iconShowed());
        QCOMPARE(f.iconPanel().alphaValue(), 1.0);
        const QRectF frame = f.iconPanel().frame();
        // Takes the see-through margin off the panel's right side, so the check holds for whatever
        // width the default hot key gives the content.
        QCOMPARE(frame.right() - (IconManager::minSize.width() - f.icon->contentWidth()) / 2, firstScreen.right());
        QVERIFY(firstScreen.contains(frame.center()));
    }

    void aPinnedIconFollowsThePointerToAnotherScreen()
    {
        SideBarFixture f;
        f.desktop.screens = {firstScreen, QRectF(1920, 0, 1920, 1080)};
        f.start();
        showWide(f);
        f.moveMouse({2500, 600});
        // The same height on the second screen: its right edge is at 3840, and 200 - 60 = 140
        // points of the panel lie left of it.
        QCOMPARE(f.iconPanel().frame(), QRectF(3840 - 140, 809, 200, 110));
        f.scheduler.advance(IconManager::autoMoveMs);
        // Counts the frames written so far: moves within the same screen must not place the panel
        // again, whatever their height.
        const qsizetype placed = f.iconPanel().frames.size();
        f.moveMouse({2600, 300});
        f.moveMouse({3000, 900});
        QCOMPARE(f.iconPanel().frames.size(), placed);
    }

    // Two separate rules decide a drop. The panel's centre chooses the side: 700 + 100 = 800 is
    // left of 960, while 860 + 100 = 960 counts as right. The pointer chooses the pin: within 48
    // points of an edge the icon ends unpinned, from 49 on it is pinned. The new ratio is the
    // centre's height over the screen's, (400 + 55) / 1080; a centre at 1030 + 55 = 1085 lies
    // outside the screen and leaves the ratio at 0.8.
    void aDropGlidesToTheNearerSide_data()
    {
        QTest::addColumn<qreal>("dropX");
        QTest::addColumn<qreal>("dropY");
        QTest::addColumn<qreal>("mouseX");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<bool>("right");
        QTest::addColumn<float>("ratio");
        // Drops of an unpinned icon 80 points wide (panel 200 by 110); the screen's centre is x 960.
        QTest::newRow("left half, away from the edges")
            << 700.0 << 400.0 << 800.0 << true << false << 455.0f / 1080;
        QTest::newRow("48 from the left edge") << 700.0 << 400.0 << 48.0 << false << false << 455.0f / 1080;
        QTest::newRow("49 from the left edge") << 700.0 << 400.0 << 49.0 << true << false << 455.0f / 1080;
        QTest::newRow("48 from the right edge")
            << 1500.0 << 400.0 << 1872.0 << false << true << 455.0f / 1080;
        QTest::newRow("centre on the screen's centre")
            << 860.0 << 400.0 << 800.0 << true << true << 455.0f / 1080;
        QTest::newRow("centre above the screen: the ratio stays")
            << 1500.0 << 1030.0 << 1700.0 << true << true << 0.8f;
    }
    void aDropGlidesToTheNearerSide()
    {
        QFETCH(qreal, dropX);
        QFETCH(qreal, dropY);
        QFETCH(qreal, mouseX);
        QFETCH(bool, pinned);
        QFETCH(bool, right);
        QFETCH(float, ratio);
        SideBarFixture f;
        // Starts unpinned, so that a pinned result can come only from the drop.
        f.settings().setValue(SettingsKeys::iconPined, false);
        f.start();
        f.icon->setContentWidth(80);
        f.desktop.mouse = {mouseX, dropY + 55};
        f.iconPanel().moveByUser(QRectF(dropX, dropY, 200, 110));
        QVERIFY(f.icon->iconWindowMoved());
        // The release carries an empty point, so the drop has to be judged by the desktop's
        // pointer position and the panel's frame. Side and pin are settled during this call; the
        // glide is checked after the next loop turn.
        f.desktop.local.send(MouseMonitor::LeftMouseUp, QPointF());
        QCOMPARE(f.icon->pined(), pinned);
        QCOMPARE(f.icon->isRight(), right);
        QCOMPARE(f.settings().boolValue(SettingsKeys::iconIsRight, true), right);
        f.scheduler.advance(0);
        QVERIFY(!f.icon->iconWindowMoved());
        const FakeSideBarWindow::FrameChange glide = f.iconPanel().frames.last();
        QCOMPARE(glide.frame, QRectF(right ? 1780 : -60, dropY, 200, 110));
        QVERIFY(glide.animate);
        QCOMPARE(glide.seconds, 0.25);
        QCOMPARE(f.icon->iconRatioY(), ratio);
        // Only an accepted height is stored; in the row that keeps 0.8 the key must stay absent.
        QCOMPARE(f.settings().contains(SettingsKeys::iconRatioY), ratio != 0.8f);
    }

    // The threshold lets a click with a slightly unsteady hand remain a click: a shift of 1 point
    // is no drag, 2 points are, and a negative shift on one axis must not cancel a positive one on
    // the other.
    void aDragIsAMoveOfMoreThanOnePointInAnyDirection_data()
    {
        QTest::addColumn<QPointF>("shift");
        QTest::addColumn<bool>("dragged");
        QTest::newRow("+3, -3") << QPointF(3, -3) << true;
        QTest::newRow("+2, 0") << QPointF(2, 0) << true;
        QTest::newRow("+1, 0") << QPointF(1, 0) << false;
        QTest::newRow("0, 0") << QPointF(0, 0) << false;
    }
    void aDragIsAMoveOfMoreThanOnePointInAnyDirection()
    {
        QFETCH(QPointF, shift);
        QFETCH(bool, dragged);
        SideBarFixture f;
        f.start();
        showWide(f);
        f.iconPanel().moveByUser(f.iconPanel().frame().translated(shift));
        QCOMPARE(f.icon->iconWindowMoved(), dragged);
    }

    void theSwitchTurnsTheIconAndTheMonitorOffAndOn()
    {
        SideBarFixture f;
        f.start();
        showWide(f);
        f.showSideBar();
        QCOMPARE(f.desktop.global.wanted(),
                 MouseMonitor::LeftMouseDown | MouseMonitor::RightMouseDown | MouseMonitor::MouseMoved);

        f.context.updateSidebarEnabled(false);
        f.scheduler.advance(0);
        QCOMPARE(f.desktop.global.wanted(), MouseMonitor::EventMask());
        QVERIFY(!f.icon->pined());
        QCOMPARE(f.settings().value(SettingsKeys::iconPined).toString(), QStringLiteral("false"));
        // Hidden at the right edge, the side bar is left one point inside the screen: 1920 - 1 =
        // 1919.
        QCOMPARE(f.sideBarPanel().frames.last().frame.x(), 1919.0); // the side bar slides out
        f.scheduler.advance(OrbelManager::slideMs);
        QVERIFY(!f.icon->iconShowed());
        QVERIFY(!f.orbel->orbelBarShowed.value());
        // Off, nothing reacts, and the side bar does not open.
        f.desktop.local.send(MouseMonitor::MouseMoved, QPointF());
        f.orbel->show(firstScreen, true);
        QVERIFY(!f.orbel->orbelAnimate());

        f.context.updateSidebarEnabled(true);
        f.scheduler.advance(0);
        QVERIFY(f.desktop.global.wanted());
        // Turning the switch off stored the icon as unpinned, so turning it on has to restore the
        // pin as well, or the icon would stay away until the pointer reached the edge.
        QVERIFY(f.icon->pined());
        QVERIFY(f.icon->iconShowed());
    }

    void everyPressGoesOutWhileTheSwitchIsOn()
    {
        SideBarFixture f;
        f.start();
        QList<QPointF> presses;
        f.icon->mouseDownSubject.subscribe(this, [&](const QPointF &at) { presses.append(at); });
        f.desktop.mouse = {10, 20};
        f.desktop.global.send(MouseMonitor::LeftMouseDown, QPointF());
        f.desktop.global.send(MouseMonitor::RightMouseDown, QPointF());
        f.desktop.mouse = {30, 40};
        f.desktop.local.send(MouseMonitor::RightMouseDown, QPointF());
        f.desktop.local.send(MouseMonitor::LeftMouseUp, QPointF());
        // The events themselves carry empty points; the published positions are those of the
        // desktop's pointer at the time of each press. The release adds nothing.
        QCOMPARE(presses, (QList<QPointF>{{10, 20}, {10, 20}, {30, 40}}));

        f.context.orbelEnabled.send({false, false}); // a reload: the handlers stay, but idle
        f.desktop.local.send(MouseMonitor::LeftMouseDown, QPointF());
        QCOMPARE(presses.size(), 3);
    }

    void controlQQuitsWhileTheSwitchIsOn()
    {
        SideBarFixture f;
        f.start();
        // A window unrelated to the side bar: the key has to be noticed wherever in the program it
        // is delivered. The event is sent synchronously, so the counts can be read straight after.
        QWindow window;
        const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
            QKeyEvent event(QEvent::KeyPress, key, modifiers);
            QCoreApplication::sendEvent(&window, &event);
        };
        press(Qt::Key_Q, Qt::NoModifier);
        press(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(f.links.quits, 0);
        // Keys that trigger nothing are still remembered as the last event.
        QCOMPARE(f.icon->lastEventType(), IconManager::Event::keyDown);
        // Control has to be among the modifiers, not the only one, so Control+Shift+Q quits too.
        press(Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.links.quits, 1);
        f.context.orbelEnabled.send({false, false});
        press(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(f.links.quits, 1);
    }

    // What happens when the panel comes to rest away from its edge depends on the last event seen:
    // during a drag the user still holds the panel, and pulling it back would take it out of their
    // hand.
    void aSettledPanelInsideTheScreenGoesBackToTheEdge_data()
    {
        QTest::addColumn<MouseMonitor::EventType>("lastEvent");
        QTest::addColumn<bool>("placedAgain");
        QTest::newRow("after a move") << MouseMonitor::MouseMoved << true;
        QTest::newRow("while dragging") << MouseMonitor::LeftMouseDragged << false;
    }
    void aSettledPanelInsideTheScreenGoesBackToTheEdge()
    {
        QFETCH(MouseMonitor::EventType, lastEvent);
        QFETCH(bool, placedAgain);
        SideBarFixture f;
        f.start();
        showWide(f);
        f.desktop.local.send(lastEvent, QPointF());
        f.iconPanel().setFrame(QRectF(500, 500, 200, 110), false); // the system moved it
        // Stops one millisecond short to pin down the delay: the panel is left alone until the
        // full settling time has passed since it moved.
        f.scheduler.advance(IconManager::settleMs - 1);
        QCOMPARE(f.iconPanel().frame().x(), 500.0);
        f.scheduler.advance(1);
        QCOMPARE(f.iconPanel().frame().x(), placedAgain ? 1780.0 : 500.0);
    }

    void hoverAndThePinBox()
    {
        SideBarFixture f;
        f.start();
        showWide(f); // the icon spans (1840, 840) to (1920, 888); the pin box (1838, 873) to (1854, 889)
        int changes = 0;
        connect(f.icon.get(), &IconManager::stateChanged, this, [&] { ++changes; });
        const int fronts = f.iconPanel().frontCount;
        f.moveMouse({1900, 850});
        QVERIFY(f.icon->hover());
        QVERIFY(!f.icon->pinHover());
        // Entering raises the panel once and signals once; the small move that follows inside the
        // icon must do neither.
        QCOMPARE(f.iconPanel().frontCount, fronts + 1);
        QCOMPARE(changes, 1);
        f.moveMouse({1901, 851}); // nothing changes, nothing is written
        QCOMPARE(changes, 1);
        f.moveMouse({1845, 880});
        QVERIFY(f.icon->pinHover());
        // One point left of the pin box and three left of the icon, so both flags clear together.
        f.moveMouse({1837, 880});
        QVERIFY(!f.icon->hover());
        QVERIFY(!f.icon->pinHover());
    }

    // Hovered, the icon comes to the front, unless a panel of the program's own lies over it.
    void hoverRaisesTheIconUnlessOurPanelIsOverIt_data()
    {
        QTest::addColumn<QList<QRectF>>("panels");
        QTest::addColumn<int>("raised");
        QTest::newRow("no panel") << QList<QRectF>{} << 1;
        QTest::newRow("a panel elsewhere") << QList<QRectF>{QRectF(100, 100, 300, 40)} << 1;
        // This panel spans 1700 to 2000 across and 850 to 890 up, so it overlaps the icon. The
        // icon still counts as hovered; only the raise is left out.
        QTest::newRow("a panel over the icon") << QList<QRectF>{QRectF(1700, 850, 300, 40)} << 0;
    }
    void hoverRaisesTheIconUnlessOurPanelIsOverIt()
    {
        QFETCH(QList<QRectF>, panels);
        QFETCH(int, raised);
        SideBarFixture f;
        f.start();
        showWide(f); // the icon spans (1840, 840) to (1920, 888)
        f.desktop.ownPanels = panels;
        const int fronts = f.iconPanel().frontCount;
        f.moveMouse({1900, 850});
        QVERIFY(f.icon->hover());
        QCOMPARE(f.iconPanel().frontCount, fronts + raised);
    }

    void iconTapsAreGuardedForFiftyMilliseconds()
    {
        SideBarFixture f;
        f.start();
        EventLog log;
        f.icon->tapIcon();
        f.icon->tapIcon();
        QCOMPARE(log.names, QStringList{QStringLiteral("smallbar_click")});
        QVERIFY(f.orbel->orbelAnimate()); // the side bar slides in
        // The guard and the slide are waited out separately, because the next tap should find the
        // guard open and the side bar fully shown, and so slide it out.
        f.scheduler.advance(IconManager::guardMs);
        f.scheduler.advance(OrbelManager::slideMs);
        f.icon->tapIcon();
        QCOMPARE(log.names.size(), 2);
        QCOMPARE(f.sideBarPanel().frames.last().frame.x(), 1919.0); // and out again

        f.links.updateForced = true;
        f.icon->tapIcon(); // guarded, but the new-version window still shakes
        QCOMPARE(f.links.shakes, 1);
    }

    // Three taps give two events: the first unpins, the second falls within the guard and changes
    // nothing, the third pins again. The setting is stored as text, hence the comparison with
    // strings.
    void pinTapsAlternate()
    {
        SideBarFixture f;
        f.start();
        EventLog log;
        f.icon->tapPin();
        QCOMPARE(f.settings().value(SettingsKeys::iconPined).toString(), QStringLiteral("false"));
        f.icon->tapPin(); // within the guard
        f.scheduler.advance(IconManager::guardMs);
        f.icon->tapPin();
        QCOMPARE(f.settings().value(SettingsKeys::iconPined).toString(), QStringLiteral("true"));
        QCOMPARE(log.names, (QStringList{QStringLiteral("smallbar_unpin"), QStringLiteral("smallbar_pin")}));
    }

    void withoutAHotKeyTheIconIsTheLogoAlone()
    {
        SideBarFixture f;
        f.start();
        QVERIFY(f.icon->contentWidth() > IconManager::contentHeight);
        // A stored combination whose codes name no key.
        f.settings().setValue(SettingsKeys::orbelShortcutsKey, QVariantList{9999});
        // The setting was written directly, so the change has to be announced by hand; the manager
        // then reads the combination again on the next loop turn.
        f.status.sidebarSortcutsChanged.send(true);
        f.scheduler.advance(0);
        QCOMPARE(f.icon->shortcut(), QString());
        QCOMPARE(f.icon->contentWidth(), 48.0);
        // With content 48 wide the margin grows to (200 - 48) / 2 = 76, so the panel moves to 1796
        // to keep the logo at the edge.
        QCOMPARE(f.iconPanel().frame().x(), 1920 - 200 + 76.0); // placed again for the new width
    }

    // Presenting only ever opens or moves the side bar, while toggling also hides it, unless it is
    // pinned.
    void toggleAndPresent()
    {
        SideBarFixture f;
        f.desktop.screens = {firstScreen, QRectF(1920, 0, 1920, 1080)};
        f.start();
        f.icon->presentSideBar(); // hidden: it opens
        f.scheduler.advance(OrbelManager::slideMs);
        QVERIFY(f.orbel->orbelBarShowed.value());
        f.icon->presentSideBar(); // shown: nothing
        QVERIFY(!f.orbel->orbelAnimate());

        f.orbel->setUserNailed(true);
        f.icon->toggleSideBar(); // pinned: a flash
        // A flash takes the pin off for its duration and then puts it back, so the flag read in
        // between is false although the user unpinned nothing.
        QVERIFY(!f.orbel->userNailed());
        f.scheduler.advance(OrbelManager::flashMs);
        QVERIFY(f.orbel->userNailed());
        f.desktop.mouse = {2500, 500};
        f.icon->presentSideBar(); // pinned, pointer on another screen: the side bar moves there
        QCOMPARE(f.orbel->screenFrame(), f.desktop.screens.at(1));

        f.orbel->setUserNailed(false);
        f.icon->toggleSideBar(); // shown, not pinned: it hides
        QVERIFY(f.orbel->orbelAnimate());
        f.scheduler.advance(OrbelManager::slideMs);
        QVERIFY(!f.orbel->orbelBarShowed.value());
    }
};

QTEST_MAIN(tst_IconManager)
#include "tst_IconManager.moc"
