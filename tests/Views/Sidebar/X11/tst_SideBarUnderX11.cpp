#include "FakeSideBarDesktop.h"
#include "Foundation/DelayScheduler.h"
#include "OtherX11Client.h"
#include "SideBarSurroundings.h"
#include "SteppedAnimationDriver.h"
#include "Views/Sidebar/IconManager.h"
#include "Views/Sidebar/OrbelBarTopView.h"
#include "Views/Sidebar/OrbelIconView.h"
#include "Views/Sidebar/OrbelManager.h"
#include "Views/Sidebar/OrbelMoreMenuView.h"
#include "Views/Sidebar/PinView.h"
#include "Views/Sidebar/PinViewModel.h"
#include "Views/Sidebar/QtSideBarDesktop.h"
#include "Views/Sidebar/SideBarHost.h"
#include "Views/Sidebar/SideBarWindow.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Windows/KSAnimationPanel.h"
#include "X11Properties.h"
#include "Xdotool.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

namespace {
// The Xvfb screen is 1440 by 900: the side bar is 440 by 768 and opens at (1000, 42) in Qt's coordinates.
const QRect shownFrame(1000, 42, 440, 768);

// The side bar as the program runs it, on the real desktop, with its own settings.
struct RealSideBar : SideBarSurroundings
{
    QtSideBarDesktop desktop;
    RecordingSideBarLinks links;
    IconManager icon{context, status, desktop, links, DelayScheduler::mainQueue()};
    OrbelManager orbel{context, desktop, links, DelayScheduler::mainQueue()};

    RealSideBar()
    {
        icon.setSideBar(&orbel);
        orbel.setIconManager(&icon);
        icon.createIconWindow();
        icon.startObserving();
        orbel.setUp();
    }

    KSAnimationPanel *panel() const { return static_cast<KSAnimationPanel *>(orbel.orbelBarWindow()); }
    KSAnimationPanel *iconPanel() const
    {
        return static_cast<KSAnimationPanel *>(icon.iconBarWindow()->nativeWindow());
    }
    SideBarHost *host() const { return panel()->findChild<SideBarHost *>(); }
    // Waits until the icon has slid into view.
    void waitForIcon() const
    {
        QTRY_VERIFY(icon.iconShowed());
        QTRY_VERIFY(iconPanel()->mask().contains(iconPanel()->mapFromGlobal(logo())));
    }
    OrbelIconView *view() const { return iconPanel()->findChild<OrbelIconView *>(); }
    // The pin's tip as the X server shows it, once the pointer rests on the pin.
    QImage tipOnScreen() const
    {
        [&] { QVERIFY(QTest::qWaitForWindowExposed(iconPanel())); }();
        xdotool({QStringLiteral("mousemove"), QString::number(logo().x()), QString::number(logo().y())});
        [&] { QTRY_VERIFY(view()->pinShown() && view()->iconOffset() == 0); }();
        const QRect pin = view()->pinRect().toAlignedRect();
        xdotool({QStringLiteral("mousemove"), QString::number(iconPanel()->mapToGlobal(pin.center()).x()),
                 QString::number(iconPanel()->mapToGlobal(pin.center()).y())});
        [&] { QTRY_VERIFY(view()->tipShown()); }();
        view()->repaint(); // painted and sent before the grab's request on the same connection
        const QRect tip = view()->tipRect().toAlignedRect();
        const QPoint at = iconPanel()->mapToGlobal(tip.topLeft());
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), tip.width(), tip.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The middle of the logo, which stays in view at the right edge.
    QPoint logo() const
    {
        const QRect frame = iconPanel()->geometry();
        return {frame.x() + 100 + int(icon.contentWidth() / 2) - 24, frame.center().y()};
    }
};

QStringList clickAt(const QPoint &at, const QString &button = QStringLiteral("1"))
{
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
            QStringLiteral("click"), button};
}
} // namespace

class tst_SideBarUnderX11 : public QObject
{
    Q_OBJECT
    OtherX11Client m_other;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_other.start(QRect(100, 400, 300, 200))); }

    // First: a later test leaves the icon's settings moved. Without a compositor the window's old pixels stay
    // under a see-through tip: "Unpin" after two clicks on the pin must look as it did at first, with no
    // trace of "Pin".
    void theTipShowsOnlyItsNewTextAfterAClickOnThePin()
    {
        RealSideBar bar;
        bar.waitForIcon();
        QVERIFY(bar.icon.pined());
        const QImage first = bar.tipOnScreen();
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QTRY_VERIFY(!bar.icon.pined());
        QVERIFY(bar.tipOnScreen() != first);
        QTest::qWait(IconManager::guardMs + 50); // a second click within the guard is ignored
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QTRY_VERIFY(bar.icon.pined());
        QCOMPARE(bar.tipOnScreen(), first);
    }

    // A panel of the program's own over the icon (the text toolbar) stays over it while the pointer is on the
    // icon's place: the hovered icon does not raise itself above that panel.
    void theHoveredIconStaysUnderOurPanel()
    {
        RealSideBar bar;
        bar.waitForIcon();
        const QPoint logo = bar.logo();
        xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("300")});
        QTRY_VERIFY(!bar.icon.hover());
        QWidget toolbar(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                                     Qt::WindowDoesNotAcceptFocus);
        toolbar.setAttribute(Qt::WA_ShowWithoutActivating);
        toolbar.setAutoFillBackground(true);
        QPalette red = toolbar.palette();
        red.setColor(QPalette::Window, Qt::red);
        toolbar.setPalette(red);
        toolbar.setGeometry(logo.x() - 60, logo.y() - 20, 120, 40);
        toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
        toolbar.raise();
        const auto onScreen = [&] {
            return QGuiApplication::primaryScreen()->grabWindow(0, logo.x(), logo.y(), 1, 1).toImage().pixelColor(0, 0);
        };
        QTRY_COMPARE(onScreen(), QColor(Qt::red));
        xdotool({QStringLiteral("mousemove"), QString::number(logo.x()), QString::number(logo.y())});
        QTRY_VERIFY(bar.icon.hover());
        QTest::qWait(100);
        QCOMPARE(onScreen(), QColor(Qt::red));
    }

    void pressesAnywhereReachTheSubject()
    {
        RealSideBar bar;
        bar.waitForIcon();
        QList<QPointF> presses;
        bar.icon.mouseDownSubject.subscribe(this, [&](const QPointF &at) { presses.append(at); });
        xdotool(clickAt({200, 500})); // in another program
        QTRY_COMPARE(presses, QList<QPointF>{QPointF(200, 900 - 500)});
        const QPoint logo = bar.logo();
        xdotool(clickAt(logo, QStringLiteral("3"))); // on our own icon
        QTRY_COMPARE(presses.size(), 2);
        QCOMPARE(presses.last(), QPointF(logo.x(), 900 - logo.y()));
    }

    void theIconOpensTheSideBarWhichTakesTypingAndLeavesOnAClickElsewhere()
    {
        RealSideBar bar;
        auto *field = new QLineEdit;
        bar.host()->setContent(field);
        bar.waitForIcon();
        QVERIFY(!bar.panel()->isVisible()); // no compositor: alpha 0 unmaps it

        xdotool(clickAt(bar.logo()));
        QTRY_VERIFY(bar.orbel.orbelBarShowed.value());
        QTRY_COMPARE(bar.panel()->geometry(), shownFrame);
        QTRY_COMPARE(X11Properties::rootPosition(bar.panel()->windowHandle()), shownFrame.topLeft());
        QVERIFY(!bar.iconPanel()->isVisible()); // the icon steps aside while the side bar is shown
        QTRY_VERIFY(bar.panel()->isActiveWindow());
        field->setFocus();
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                 QStringLiteral("hello")});
        QTRY_COMPARE(field->text(), QStringLiteral("hello"));

        xdotool(clickAt({250, 450}));
        QTRY_VERIFY(!bar.orbel.orbelBarShowed.value());
        // At the edge: one point in, or the tenth of it that openbox keeps on the screen.
        QVERIFY2(bar.panel()->geometry().x() >= 1440 - 44,
                 qPrintable(QString::number(bar.panel()->geometry().x())));
        QVERIFY(!bar.panel()->isVisible());
        QTRY_VERIFY(bar.iconPanel()->isVisible());
    }

    void theSlideStartsWhereTheWindowManagerLetsThePanelLand()
    {
        RealSideBar bar;
        bar.waitForIcon();
        SteppedAnimationDriver clock; // moves the slide only when stepped
        bar.icon.toggleSideBar();
        QVERIFY(QTest::qWaitForWindowExposed(bar.panel()));
        // Whatever the window manager does on map, it has done once the frame stays put for a while
        // (on a loaded machine it can place the window late).
        QWindow *window = bar.panel()->windowHandle();
        int x = X11Properties::rootPosition(window).x();
        for (int still = 0, tries = 0; still < 3 && tries < 60; ++tries) {
            QTest::qWait(50);
            const int now = X11Properties::rootPosition(window).x();
            still = now == x ? still + 1 : 0;
            x = now;
        }
        // Asked for one point inside the edge; openbox keeps a tenth of a new window on the screen.
        QVERIFY2(x <= 1439 && x > shownFrame.x(), qPrintable(QString::number(x)));
        QCOMPARE(bar.panel()->geometry().x(), x);
        // From there it slides in without a step back towards the edge. The window manager places each
        // requested frame on whole pixels of its own, which can differ from ours by one.
        for (int step = 0; step < 11; ++step) {
            clock.step(20);
            QTest::qWait(20);
            const int now = X11Properties::rootPosition(window).x();
            QVERIFY2(now <= x + 1, qPrintable(QStringLiteral("%1 after %2").arg(now).arg(x)));
            x = qMin(x, now);
        }
        QTRY_COMPARE(X11Properties::rootPosition(window), shownFrame.topLeft());
    }

    void aPanelDraggedNearTheEdgeSnapsBack()
    {
        RealSideBar bar;
        bar.waitForIcon();
        bar.icon.toggleSideBar();
        QTRY_VERIFY(bar.orbel.orbelBarShowed.value());
        QTRY_COMPARE(bar.panel()->geometry(), shownFrame);
        xdotool({QStringLiteral("mousemove"), QStringLiteral("1200"), QStringLiteral("400"),
                 QStringLiteral("mousedown"), QStringLiteral("1")});
        xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("-20"),
                 QStringLiteral("0")});
        QTRY_COMPARE(bar.panel()->geometry().x(), shownFrame.x() - 20);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        QTRY_COMPARE(bar.panel()->geometry(), shownFrame);
        QVERIFY(!bar.orbel.userNailed());
    }

    // Without a compositor the pin stands in the top bar. A bar dropped away from both edges pins itself
    // and stays on a click elsewhere; a click on the pin unpins it to the nearer edge, and the next click
    // elsewhere slides it out there.
    void thePinUnpinsADroppedBarToTheNearerEdge()
    {
        RealSideBar bar;
        auto *content = new QWidget;
        auto *top = new OrbelBarTopView(nullptr, bar.orbel, content, &bar.context);
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(top);
        column->addStretch(1);
        bar.host()->setContent(content);
        QVERIFY(bar.orbel.pin().embedded());
        for (const QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(window->objectName() != QStringLiteral("pinWindow"));
        bar.waitForIcon();
        bar.icon.toggleSideBar();
        QTRY_VERIFY(bar.orbel.orbelBarShowed.value());
        QTRY_COMPARE(bar.panel()->geometry(), shownFrame);
        QVERIFY(top->pin()->isVisible());

        // Dropped 200 points from the left edge, 800 from the right.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("1200"), QStringLiteral("400"),
                 QStringLiteral("mousedown"), QStringLiteral("1")});
        xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("-800"),
                 QStringLiteral("0")});
        QTRY_COMPARE(bar.panel()->geometry().x(), shownFrame.x() - 800);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        QTRY_VERIFY(bar.orbel.userNailed());
        QTRY_COMPARE(top->pin()->button()->look().pinned, 1.0);

        int presses = 0;
        bar.icon.mouseDownSubject.subscribe(this, [&](const QPointF &) { ++presses; });
        xdotool(clickAt({1300, 450}));
        QTRY_COMPARE(presses, 1);
        QVERIFY(bar.orbel.orbelBarShowed.value());
        QCOMPARE(bar.panel()->geometry().x(), 200);

        const QPoint pin = top->pin()->button()->mapToGlobal(top->pin()->button()->rect().center());
        xdotool(clickAt(pin));
        QTRY_VERIFY(!bar.orbel.userNailed());
        QTRY_COMPARE(bar.panel()->geometry().x(), 0);
        QCOMPARE(top->pin()->button()->look().pinned, 0.0);

        xdotool(clickAt({1300, 450}));
        QTRY_VERIFY(!bar.orbel.orbelBarShowed.value());
        QVERIFY(bar.panel()->geometry().right() <= 44); // slid out at the left edge
    }

    // The top bar's More button opens the menu in its popover; its quick-ask row asks for the quick-ask
    // panel, closes the menu and slides the side bar out.
    void theMoreMenuOpensQuickAsk()
    {
        RealSideBar bar;
        OrbelBarTopView::pieces().moreMenu = [&bar](AIUser *, OrbelManager &manager) {
            return new OrbelMoreMenuView(OrbelMoreMenu(bar.context, bar.status, manager, bar.links),
                                         QString(), bar.context.speedAskTag);
        };
        auto *content = new QWidget;
        auto *top = new OrbelBarTopView(nullptr, bar.orbel, content, &bar.context);
        OrbelBarTopView::pieces().moreMenu = nullptr;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(top);
        column->addStretch(1);
        bar.host()->setContent(content);
        bar.waitForIcon();
        bar.icon.toggleSideBar();
        QTRY_VERIFY(bar.orbel.orbelBarShowed.value());
        QTRY_COMPARE(bar.panel()->geometry(), shownFrame);
        bool asked = false;
        bar.context.showStatueAskWindow.subscribe(this, [&](bool show) { asked = asked || show; });

        xdotool(clickAt(top->moreButton()->mapToGlobal(top->moreButton()->rect().center())));
        QTRY_VERIFY(top->morePopover()->isPresented());
        OrbelMoreMenuView *menu = nullptr;
        QTRY_VERIFY((menu = [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *found = window->findChild<OrbelMoreMenuView *>(); found && found->isVisible())
                    return found;
            return static_cast<OrbelMoreMenuView *>(nullptr);
        }()));
        QVERIFY(QTest::qWaitForWindowExposed(menu->window()));
        QCOMPARE(menu->rows().size(), 2); // quick ask and Quit: no other window exists here
        QWidget *quickAsk = menu->rows().first();
        xdotool(clickAt(quickAsk->mapToGlobal(quickAsk->rect().center())));
        QTRY_VERIFY(asked);
        QTRY_VERIFY(!top->morePopover()->isPresented());
        QTRY_VERIFY(!bar.orbel.orbelBarShowed.value());
        QVERIFY(!bar.context.speedAskTag.value());
    }
};

QTEST_MAIN(tst_SideBarUnderX11)
#include "tst_SideBarUnderX11.moc"
