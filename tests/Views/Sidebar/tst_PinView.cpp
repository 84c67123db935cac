/*
 * Checks the side bar's pin: where its window lies, how a press pins and unpins the bar, and how
 * its look changes in step. PinViewModel holds the state and follows OrbelManager, while PinView
 * draws it. Two clocks are involved: the fixture's scheduler runs the model's delayed steps and
 * the slides, and SteppedAnimationDriver runs the drawn animations, so tests of the final look
 * must advance both, in the right order. Most tests begin with showSettled(), which lets the pin's
 * own animation time pass after the bar opens.
 */
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "ScreenshotLooks.h"
#include "SideBarFixture.h"
#include "SteppedAnimationDriver.h"
#include "Views/Sidebar/OrbelBarTopView.h"
#include "Views/Sidebar/PinView.h"
#include "Views/Sidebar/PinViewModel.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>

namespace {
// What happened, in order: usage events, notifications and the pinned state's changes.
struct Trail
{
    // Both connections use guard as their context, so they end with this object. The usage
    // observer is added by a member initialiser, before this body runs.
    explicit Trail(OrbelManager &orbel)
    {
        QObject::connect(&NotificationCenter::shared(), &NotificationCenter::posted, &guard,
                         [this](const QString &name, const QVariant &object) {
                             steps.append(name + QLatin1Char(' ') + object.toString());
                         });
        QObject::connect(&orbel, &OrbelManager::userNailedChanged, &guard, [this, &orbel] {
            steps.append(orbel.userNailed() ? QStringLiteral("pinned") : QStringLiteral("free"));
        });
    }
    // Connections die with guard, but the shared sink knows nothing of this object, so its
    // observer must be removed by id.
    ~Trail() { AnalyticsSink::instance().removeObserver(id); }

    QStringList steps;
    QObject guard;
    int id = AnalyticsSink::instance().addObserver(
        [this](const QString &name, const std::optional<QVariantMap> &) { steps.append(name); });
};

// A copy of the model's three flags taken at one moment. phases() fills it by position, so the
// order of the fields must match the order there.
struct Phases
{
    bool one;
    bool two;
    bool animating;
};

// The button's centre in the pin window, to the half point its whole-pixel placing allows.
bool centredAt(const PinView &view, const QPointF &at)
{
    // Converted to QRectF first because QRect works out its centre from whole pixels: for a
    // 28-wide button at x 286 it would give 299 instead of 300.
    const QPointF centre = QRectF(view.button()->geometry()).center();
    return qAbs(centre.x() - at.x()) <= 0.5 && qAbs(centre.y() - at.y()) <= 0.5;
}

Phases phases(const PinViewModel &pin)
{
    return {pin.isAnimating1(), pin.isAnimating2(), pin.isDoAnimating()};
}

// A side bar shown at the right edge, its pin settled.
void showSettled(SideBarFixture &f)
{
    // The final advance uses up the pin's animation time, so no step left from opening the bar can
    // fire in the middle of a test.
    f.start();
    f.showSideBar();
    f.scheduler.advance(f.orbel->pin().animationMs());
}
} // namespace

class tst_PinView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Puts the light look back before each test and data row, since the look is set on the whole
    // application.
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    // The animation time depends on the bar's width: 250 ms at 400 points and 300 ms at 800.
    void theWindowLiesOverTheBarsTopEdge_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("ms");
        QTest::newRow("400") << 400.0 << 250;
        QTest::newRow("800") << 800.0 << 300;
    }

    void theWindowLiesOverTheBarsTopEdge()
    {
        QFETCH(qreal, width);
        QFETCH(int, ms);
        SideBarFixture f;
        f.start();
        f.sideBarPanel().setFrame(QRectF(300, 100, width, 700), false);
        const QRectF pin = f.desktop.pinPanel->frame();
        // The bar's top is at 100 + 700 = 800, with y growing upwards, and the 104-high window is
        // centred on it, so it starts at 800 - 52 = 748. Its width is the bar's.
        QCOMPARE(pin, QRectF(300, 800 - 52, width, 104));
        QCOMPARE(f.orbel->pin().viewWidth(), width);
        QCOMPARE(f.orbel->pin().animationMs(), ms);

        PinView view(f.orbel->pin(), true);
        view.resize(int(width), 104);
        view.show();
        // The button's centre: 100 left of the right edge, 26 below the bar's top (the window's middle).
        QVERIFY(centredAt(view, QPointF(width - 100, 78)));
        // Only the button's rectangle belongs to the window's shape; the rest of the wide strip is
        // left out of it.
        QCOMPARE(view.shape(), QRegion(view.button()->geometry()));
    }

    // The pin has a window of its own, so opacity and visibility do not carry over by themselves.
    // Both have to be copied from the side bar, or the pin would be left floating alone after a
    // hide.
    void theWindowFollowsTheBarsAlphaAndVisibility()
    {
        SideBarFixture f;
        f.start();
        FakeSideBarWindow &pin = *f.desktop.pinPanel;
        QCOMPARE(pin.alphaValue(), 0.0);
        f.showSideBar();
        QCOMPARE(pin.alphaValue(), 1.0);
        // A screen capture hides the side bar for its grab: the pin goes with it.
        f.sideBarPanel().setShown(false);
        QVERIFY(!pin.isShown());
        f.sideBarPanel().setShown(true);
        QVERIFY(pin.isShown());
        f.orbel->hide(false);
        f.scheduler.advance(OrbelManager::slideMs);
        QCOMPARE(pin.alphaValue(), 0.0);
    }

    void aPressPinsThenUnpinsToTheNearerEdge()
    {
        SideBarFixture f;
        showSettled(f);
        PinViewModel &pin = f.orbel->pin();
        {
            // Each press gets its own Trail in its own block, so the first has stopped listening
            // before the second press happens.
            Trail trail(*f.orbel);
            pin.togglePin();
            // The order is fixed: popovers are told to close, then the state changes, then the
            // usage event goes out.
            QCOMPARE(trail.steps,
                     (QStringList{PopViewClose::name + QStringLiteral(" pin_sidebar"),
                                  QStringLiteral("pinned"), QStringLiteral("orbelbar_pin_open")}));
        }
        QVERIFY(f.orbel->userNailed());
        const auto framesBefore = f.sideBarPanel().frames.size();
        f.scheduler.advance(pin.animationMs());
        QCOMPARE(f.sideBarPanel().frames.size(), framesBefore); // pinning moves nothing
        {
            Trail trail(*f.orbel);
            pin.togglePin();
            QCOMPARE(trail.steps,
                     (QStringList{PopViewClose::name + QStringLiteral(" pin_sidebar"), QStringLiteral("free"),
                                  QStringLiteral("orbelbar_pin_close")}));
        }
        // Unpinning snaps with force: to the right edge the bar already touches.
        QVERIFY(f.orbel->orbelAnimate());
        // The snap runs even though the bar is already in place; the right edge stays at 1480 +
        // 440 = 1920.
        QCOMPARE(f.sideBarPanel().frames.last().frame.right(), 1920.0);
    }

    // Pinning starts phase one at once and phase two after animationMs(), when the animating flag
    // drops as well. Checking 1 ms before that moment and exactly on it pins down the border.
    void thePinnedLookComesInTwoPhases()
    {
        SideBarFixture f;
        showSettled(f);
        PinViewModel &pin = f.orbel->pin();
        pin.setOnHover(true);
        QVERIFY(pin.showsHoverBackground());
        pin.togglePin();
        // A press also ends the hover state, so the hover plate does not stay under a button that
        // is about to move away from the pointer.
        QVERIFY(!pin.isOnhover());
        auto now = phases(pin);
        QVERIFY(now.one && !now.two && now.animating);
        f.scheduler.advance(pin.animationMs() - 1);
        QVERIFY(!phases(pin).two);
        f.scheduler.advance(1);
        now = phases(pin);
        QVERIFY(now.one && now.two && !now.animating);
        pin.setOnHover(true);
        QVERIFY(!pin.showsHoverBackground()); // pinned: no hover plate
    }

    // Each change cancels the step the one before it scheduled.
    void aQuickChangeKeepsTheLastState_data()
    {
        QTest::addColumn<bool>("endsPinned");
        QTest::newRow("pin then unpin") << false;
        QTest::newRow("flash: unpin then pin") << true;
    }

    void aQuickChangeKeepsTheLastState()
    {
        QFETCH(bool, endsPinned);
        SideBarFixture f;
        showSettled(f);
        PinViewModel &pin = f.orbel->pin();
        if (endsPinned) {
            f.orbel->setUserNailed(true);
            f.scheduler.advance(pin.animationMs());
            // Starts from a settled pin. The flash unpins at once and pins again after flashMs, so
            // two changes follow each other quickly and only the last one may decide the look.
            f.orbel->flashPinned();
            f.scheduler.advance(OrbelManager::flashMs);
        } else {
            f.orbel->setUserNailed(true);
            // Unpins halfway through, while the step that starts phase two is still waiting. If it
            // were not cancelled, it would turn phase two on for a bar that is already free.
            f.scheduler.advance(pin.animationMs() / 2);
            f.orbel->setUserNailed(false);
        }
        // Twice the animation time is enough for any step from either change to have fired, so a
        // leftover one would show up in the flags below.
        f.scheduler.advance(pin.animationMs() * 2);
        const Phases now = phases(pin);
        QCOMPARE(now.one, endsPinned);
        QCOMPARE(now.two, endsPinned);
        QVERIFY(!now.animating);
    }

    void theTipShowsOnlyWhileFree()
    {
        SideBarFixture f;
        showSettled(f);
        PinView view(f.orbel->pin(), true);
        view.resize(400, 104);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.tip()->popover()->setIsPresented(true);
        QLabel *shown = nullptr;
        // The tip is looked for among all top-level widgets, because the popover's content is not
        // searched for inside the view itself.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = top->findChild<QLabel *>(QStringLiteral("orbelBarTip")))
                shown = found;
        QVERIFY(shown);
        QCOMPARE(shown->text(), QStringLiteral("Pin sidebar"));
        QVERIFY(!shown->isHidden());
        f.orbel->setUserNailed(true);
        // Pinning hides a tip that is already open, with no time passing and without the pointer
        // having to leave.
        QVERIFY(shown->isHidden());
    }

    void aDroppedBarShowsPinnedAndUnpinsToTheNearerEdge()
    {
        SideBarFixture f;
        showSettled(f);
        // Both gaps, 600 on the left and 1920 - 600 - 440 = 880 on the right, are too wide for a
        // snap, so dropping the bar here pins it.
        f.sideBarPanel().moveByUser(QRectF(600, 100, 440, 860));
        f.desktop.local.send(MouseMonitor::LeftMouseUp, QPointF());
        f.scheduler.advance(OrbelManager::slideMs);
        QVERIFY(f.orbel->userNailed());
        f.scheduler.advance(f.orbel->pin().animationMs());
        QVERIFY(f.orbel->pin().isAnimating2());
        // The hot key only flashes a pinned bar.
        f.icon->toggleSideBar();
        // Waits until the flash is over, so the bar is pinned again and the next press counts as
        // an unpin.
        f.scheduler.advance(OrbelManager::flashMs);
        QCOMPARE(f.sideBarPanel().frame().x(), 600.0);

        f.orbel->pin().togglePin();
        f.scheduler.advance(OrbelManager::slideMs);
        QCOMPARE(f.sideBarPanel().frame().x(), 0.0); // 600 from the left, 880 from the right
        f.icon->toggleSideBar();
        f.scheduler.advance(OrbelManager::slideMs);
        // The bar now rests at the left edge and hides there: x becomes 1 - 440 = -439, which puts
        // its right edge at 1.
        QCOMPARE(f.sideBarPanel().frame().right(), 1.0);
        QCOMPARE(f.sideBarPanel().alphaValue(), 0.0);
    }

    // Without a compositor no separate pin window is made. The button then sits in the top bar at
    // its plain size of 28 by 28, and being pinned changes only its look, with no rise and no
    // growth.
    void withoutACompositorTheTopBarHoldsThePin()
    {
        SideBarFixture f;
        // Set before start(), because the choice between a window and an embedded pin has been
        // made by the time start() returns.
        f.desktop.compositor = false;
        f.start();
        QVERIFY(f.orbel->pin().embedded());
        QVERIFY(!f.orbel->pin().window());
        PinView view(f.orbel->pin(), false);
        QCOMPARE(view.size(), QSize(28, 28));
        f.orbel->setUserNailed(true);
        QCOMPARE(view.button()->look().pinned, 1.0);
        QCOMPARE(view.button()->look().lift, 0.0); // at rest size
        QCOMPARE(view.button()->size(), QSize(28, 28));
    }

    // The doubled pin rises to the middle over D and springs down into the edge.
    void theLookMovesWithTheAnimations()
    {
        // Created first, so that it is already in charge when the view's animations begin.
        SteppedAnimationDriver driver;
        SideBarFixture f;
        showSettled(f);
        PinView view(f.orbel->pin(), true);
        view.resize(400, 104);
        view.show();
        f.orbel->setUserNailed(true);
        // Covers the whole rise. The bar's top lies at y 52 in the view, so 24 above it is 52 - 24
        // = 28, and x 200 is the middle of 400.
        driver.step(300);
        QCOMPARE(view.button()->look().lift, 1.0);
        QVERIFY(centredAt(view, QPointF(200, 28))); // the middle, 24 above the bar's top
        // Moves the model to phase two, which starts the spring. Without it, stepping the driver
        // further would leave the button at the top of its rise.
        f.scheduler.advance(f.orbel->pin().animationMs());
        driver.step(80);
        QVERIFY(view.button()->look().press > 1.0); // the spring overshoots
        // Long enough for the spring to settle: press is back at exactly 1, and the centre rests
        // at 52 - 2 = 50.
        driver.step(400);
        QCOMPARE(view.button()->look().press, 1.0);
        QVERIFY(centredAt(view, QPointF(200, 50))); // 2 points above the bar's top
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            SteppedAnimationDriver driver;
            SideBarFixture f;
            showSettled(f);
            // The top of a 400-point bar, the pin's window over its top edge.
            OrbelBarTopView top(nullptr, *f.orbel, nullptr, &f.context);
            top.resize(400, OrbelBarTopView::topBarHeight);
            top.show();
            PinView view(f.orbel->pin(), true);
            view.resize(400, 104);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            const auto shoot = [&](const QString &name) {
                QImage image(QSize(400, 104) * 2, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(2);
                image.fill(Qt::transparent);
                // Drawn 52 down so that the bar's top meets the middle line of the 104-high
                // window, as it does on screen. The pin is painted afterwards, to lie over the
                // bar.
                top.render(&image, QPoint(0, 52));
                view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
                QVERIFY(image.save(dir.filePath(QStringLiteral("sidebar-pin-%1-%2.png").arg(name, look))));
            };
            // The free picture has to come first, since a pinned button shows no hover plate.
            f.orbel->pin().setOnHover(true);
            QApplication::processEvents();
            shoot(QStringLiteral("free-hover"));
            f.orbel->setUserNailed(true);
            // Same sequence as in the look test: the rise, then the model's second phase, then
            // enough time for the spring to come to rest before the picture is taken.
            driver.step(300);
            f.scheduler.advance(300);
            driver.step(500);
            shoot(QStringLiteral("pinned"));
        });
    }
};

// The application object must exist before the translation is installed, and the tip's text is
// compared in the tests, so both come before qExec.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ScreenshotLooks::installTranslation();
    tst_PinView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PinView.moc"
