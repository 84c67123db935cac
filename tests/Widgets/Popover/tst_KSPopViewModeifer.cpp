/*
 * Drives popovers, hover tips and an open menu on a real window and checks where their panels
 * appear and what closes them. Most tests build a Scene, attach modifiers to its anchors, present
 * them, and then send mouse, key or hover events by hand; clicks and moves elsewhere on the screen
 * are fed through `global`. isPresented changes at once, while the panel is shown and removed
 * later, so panels are polled with QTRY macros and the state is checked directly. The expected
 * rectangles follow from the fixed sizes in Scene and fixedContent, so changing one of those means
 * recalculating them.
 */
#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "RecordingMouseMonitor.h"
#include "Widgets/Modifiers/HoverModifer.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"
#include "Widgets/Popover/KSPopContentModel.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Popover/PromptText.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QToolTip>

using PopType = KSParameter::PopType;

namespace {
// The common parameter set: a gap of 8, centred on the anchor, closed by a click outside. Two
// calls with the same arguments give equal sets, which matters because popovers with equal sets do
// not close each other.
KSParameter params(PopType type, KSParameter::Alignment side = KSParameter::Alignment::bottom,
                   std::optional<QString> id = std::nullopt)
{
    KSParameter p;
    p.id = std::move(id);
    p.space = 8;
    p.alignment = side;
    p.secondAlignment = KSParameter::SecondAlignment::middle;
    p.popType = type;
    p.closeWhenOutsideWindowClick = true;
    p.inwardContraction = QPointF(4, 4);
    return p;
}

// The fixed size makes the panel's rectangle computable: the panel is exactly 120 by 60, with no
// margin added.
QWidget *fixedContent()
{
    auto *w = new QWidget;
    w->setFixedSize(120, 60);
    return w;
}

// A window at (100, 100) with anchors of 40 by 20 at (50, 50) and (250, 50) inside it.
struct Scene
{
    // The window has to be declared before the anchors, because their initializers take it as
    // parent and members are built in order of declaration. It also deletes them.
    QWidget window;
    QWidget *anchor = new QWidget(&window);
    QWidget *other = new QWidget(&window);

    Scene()
    {
        window.setGeometry(100, 100, 400, 300);
        anchor->setGeometry(50, 50, 40, 20);
        other->setGeometry(250, 50, 40, 20);
        window.show();
    }
};

// A missing or hidden panel gives a null rectangle, so one comparison waits for both presence and
// place.
QRect panelGeometry(const KSPopViewModeifer &pop)
{
    return pop.panel() && pop.panel()->isVisible() ? pop.panel()->geometry() : QRect();
}
} // namespace

class tst_KSPopViewModeifer : public QObject
{
    Q_OBJECT
    ScopedGlobalMouseMonitor global;

private Q_SLOTS:
    // Runs before each test, so a primary screen 1000 or more high fails it before its body
    // starts.
    void init() { QVERIFY(QGuiApplication::primaryScreen()->geometry().height() < 1000); }

    void placedBesideTheAnchorAndAgainWhenThingsMove()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        KSPopViewModeifer pop(scene.anchor, params(PopType::pop), fixedContent);
        // The anchor's middle is at x = 150 + 20 = 170, and half the panel's width is 60, so the
        // left edge is at 110. The top is 150 + 20 + 8 = 178.
        pop.setIsPresented(true);
        // Below the anchor (150, 150, 40, 20), centred, 8 points away.
        QTRY_COMPARE(panelGeometry(pop), QRect(110, 178, 120, 60));

        // On the screen the anchor is now at (160, 170), which moves the panel by the same 10 and
        // 20.
        scene.anchor->move(60, 70); // the anchor's frame report re-places every popover
        QTRY_COMPARE(panelGeometry(pop), QRect(120, 198, 120, 60));

        // Near the screen's bottom there is no room below: it opens above.
        const int screenBottom = QGuiApplication::primaryScreen()->geometry().bottom() + 1;
        // The anchor lies 70 down in the window, so it starts 30 above the screen's end and stops
        // 10 above it; the panel would need 8 + 60 = 68 there.
        scene.window.move(100, screenBottom - 100);
        // The move may take effect later. The expected place is computed from the anchor's real
        // position, so that is read only once the window has arrived.
        QTRY_VERIFY(scene.anchor->mapToGlobal(QPoint()).y() > screenBottom - 100);
        const QPoint anchorAt = scene.anchor->mapToGlobal(QPoint());
        // Centring gives 20 - 60 = -40 from the anchor's left edge; the top lies the gap of 8 and
        // the height of 60 above the anchor.
        QTRY_COMPARE(panelGeometry(pop), QRect(anchorAt.x() - 40, anchorAt.y() - 8 - 60, 120, 60));
    }

    void closeRulesBetweenPopovers()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        auto *third = new QWidget(&scene.window);
        third->setGeometry(150, 150, 40, 20);
        KSPopViewModeifer first(scene.anchor, params(PopType::pop), fixedContent);
        // The other side, top, makes this set differ from first's. With equal sets, opening this
        // one would leave first open.
        KSPopViewModeifer second(scene.other, params(PopType::pop, KSParameter::Alignment::top),
                                 fixedContent);
        KSPopViewModeifer tip(third, params(PopType::tip), fixedContent);

        first.setIsPresented(true);
        tip.setIsPresented(true);
        QVERIFY(first.isPresented()); // a tip opening leaves a pop alone
        second.setIsPresented(true);
        QVERIFY(!first.isPresented()); // a pop opening closes the other pop
        QVERIFY(tip.isPresented());
        // The state has changed already; the panel itself goes a little later.
        QTRY_VERIFY(!first.panel());

        // Equal sets count as one popover: it opening does not close this one.
        KSPopViewModeifer twin(third, params(PopType::pop, KSParameter::Alignment::top), fixedContent);
        // twin has the same type, side and missing id as second, though its anchor is another one.
        twin.setIsPresented(true);
        QVERIFY(second.isPresented());
        QVERIFY(twin.isPresented());
    }

    void closedByItsIdOrItsIdentifier()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        KSPopViewModeifer named(scene.anchor, params(PopType::none, KSParameter::Alignment::bottom, "picker"),
                                fixedContent);
        // Opening this one leaves named open: popovers of type none do not close each other.
        KSPopViewModeifer unnamed(scene.other, params(PopType::none), fixedContent);
        named.setIsPresented(true);
        unnamed.setIsPresented(true);
        QTRY_VERIFY(unnamed.panel() && unnamed.panel()->isVisible());
        QCOMPARE(named.panel()->objectName(), QStringLiteral("picker"));
        // Without an id the panel is named after its anchor widget's address, written as a decimal
        // number.
        const QString hashId = QString::number(quintptr(scene.other));
        QCOMPARE(unnamed.panel()->objectName(), hashId);

        NotificationCenter::shared().post(PopViewClose::name,
                                          hashId); // strings never close a popover without id
        NotificationCenter::shared().post(PopViewClose::name, QStringLiteral("other"));
        QVERIFY(named.isPresented());
        QVERIFY(unnamed.isPresented());
        NotificationCenter::shared().post(PopViewClose::name, QStringLiteral("picker"));
        QVERIFY(!named.isPresented());
        QVERIFY(unnamed.isPresented());

        // Without an id, the panel is found by the anchor's identifier and goes.
        unnamed.setIsPresented(false);
        // The panels are looked up by name among the window's descendants, so a null result means
        // the panel is really gone and not just hidden.
        QTRY_VERIFY(scene.window.findChild<QWidget *>(hashId) == nullptr);
        QTRY_VERIFY(scene.window.findChild<QWidget *>(QStringLiteral("picker")) == nullptr);
    }

    // Two popovers that share an id: each dismissal removes its own panel, whichever was made first.
    void sharedIdsDismissTheirOwnPanel()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        // With a common id both panels have the object name "more", so a removal that went by name
        // alone could take the wrong one.
        const KSParameter p = params(PopType::none, KSParameter::Alignment::bottom, "more");
        KSPopViewModeifer first(scene.anchor, p, fixedContent);
        KSPopViewModeifer second(scene.other, p, fixedContent);
        // Opened in the reverse order of construction, so that neither order can be what picks the
        // right panel.
        second.setIsPresented(true);
        first.setIsPresented(true);
        QTRY_VERIFY(first.panel() && first.panel()->isVisible());
        QPointer<QWidget> secondPanel = second.panel();
        first.setIsPresented(false);
        QTRY_VERIFY(!first.panel());
        QVERIFY(secondPanel && secondPanel->isVisible());
    }

    void outsideClicksOfThisAndOtherPrograms()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        KSPopViewModeifer pop(scene.anchor, params(PopType::pop), fixedContent);
        pop.setIsPresented(true);
        QTRY_COMPARE(panelGeometry(pop), QRect(110, 178, 120, 60));
        // The monitor is asked for button releases only, not for moves, because this popover
        // closes on clicks.
        QCOMPARE(global.monitor.wanted(), MouseMonitor::LeftMouseUp | MouseMonitor::RightMouseUp);
        QVERIFY(!KSPopContentView::isExcludedFromCapture(pop.panel())); // only tips are left out of captures

        // On the anchor, and well inside the panel: still open.
        global.monitor.send(MouseMonitor::LeftMouseUp, QPointF(160, 155));
        // The panel covers x 110 to 230 and y 178 to 238, so this point is more than 4 from each
        // edge.
        global.monitor.send(MouseMonitor::RightMouseUp, QPointF(170, 200));
        QVERIFY(pop.isPresented());
        // Within the inward contraction of the panel's edge counts as outside.
        global.monitor.send(MouseMonitor::LeftMouseUp, QPointF(111, 200));
        // x = 111 is within the panel, which starts at 110, but the contraction of 4 puts the edge
        // that counts at 114.
        QVERIFY(!pop.isPresented());
        QTRY_VERIFY(!pop.panel());
        QCOMPARE(global.monitor.wanted(), MouseMonitor::EventMask()); // its monitors went with it

        // A click in this program's own window, away from anchor and panel, goes through the local monitor.
        pop.setIsPresented(true);
        QTRY_VERIFY(pop.panel() && pop.panel()->isVisible());
        // Positions are relative to the window here: (70, 60) is the anchor's middle.
        QTest::mouseClick(scene.window.windowHandle(), Qt::LeftButton, {}, QPoint(50 + 20, 50 + 10));
        QVERIFY(pop.isPresented());
        // In the window's coordinates the panel spans x 10 to 130 and y 78 to 138, so this point
        // is clear of it and of the anchor.
        QTest::mouseClick(scene.window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 250));
        QVERIFY(!pop.isPresented());
    }

    void pointerLeavingTheArea()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        KSParameter p = params(PopType::pop);
        // Only the pointer rule is left on, so a close in this test can't come from a click.
        p.closeWhenOutsideWindowClick = false;
        p.closeWhenOutsideArea = true;
        KSPopViewModeifer pop(scene.anchor, p, fixedContent);
        pop.setIsPresented(true);
        QTRY_COMPARE(panelGeometry(pop), QRect(110, 178, 120, 60));
        QCOMPARE(global.monitor.wanted(), MouseMonitor::EventMask(MouseMonitor::MouseMoved));

        for (const QPointF &point : {QPointF(160, 160), QPointF(160, 174), QPointF(160, 200)})
            global.monitor.send(MouseMonitor::MouseMoved, point); // anchor, gap, panel
        QVERIFY(pop.isPresented());
        // The gap lies between y 170 and 178. At x = 240 the pointer is past the panel's right
        // edge at 230 and the anchor's at 190.
        global.monitor.send(MouseMonitor::MouseMoved, QPointF(240, 174)); // sideways out of the gap
        QVERIFY(!pop.isPresented());
    }

    void monitorMaskByCloseFlags_data()
    {
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("area");
        QTest::addColumn<int>("mask");
        // Both flags together give the union of the single masks: 0x14 | 0x20 = 0x34.
        QTest::newRow("both") << true << true << 0x34;
        QTest::newRow("click") << true << false << 0x14;
        QTest::newRow("area") << false << true << 0x20;
        QTest::newRow("none") << false << false << 0;
    }

    void monitorMaskByCloseFlags()
    {
        QFETCH(bool, click);
        QFETCH(bool, area);
        QFETCH(int, mask);
        QCOMPARE(int(KSPopContentModel::monitorMask(click, area)), mask);
    }

    void waitsForItsWindowAndGoesWithItsAnchor()
    {
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        auto *anchor = new QWidget(&window);
        anchor->setGeometry(50, 50, 40, 20);
        KSPopViewModeifer *pop = new KSPopViewModeifer(anchor, params(PopType::tip), fixedContent);
        // The request is remembered: the panel comes once the window is shown, without a second
        // call.
        pop->setIsPresented(true);
        QVERIFY(!pop->panel()); // no panel for a hidden window
        window.show();
        QTRY_VERIFY(pop->panel() && pop->panel()->isVisible());
        QVERIFY(KSPopContentView::isExcludedFromCapture(pop->panel()));

        // Taken before the anchor is deleted; afterwards only this guarded pointer is read, not
        // pop.
        QPointer<QWidget> panel = pop->panel();
        delete anchor;
        QTRY_VERIFY(!panel);
    }

    // Escape in the anchor's window closes the newest popover first, then the next; a tip stays, and a
    // shortcut of the window on Escape waits until the popovers are gone.
    void escapeClosesTheTopmostPopover()
    {
        Scene scene;
        auto *field = new QLineEdit(&scene.window);
        field->setGeometry(50, 200, 100, 24);
        field->show();
        int windowEscapes = 0;
        auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &scene.window);
        connect(shortcut, &QShortcut::activated, this, [&windowEscapes] { ++windowEscapes; });
        scene.window.activateWindow();
        // Shortcuts and key focus depend on the active window, so the keys below must wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&scene.window));
        field->setFocus();
        auto *third = new QWidget(&scene.window);
        third->setGeometry(150, 150, 40, 20);
        KSParameter older = params(PopType::pop);
        older.id = QStringLiteral("older");
        KSPopViewModeifer first(scene.anchor, older, fixedContent);
        // Built here but presented only after the first Escape, so that it is the newest one when
        // the second Escape comes.
        KSPopViewModeifer tip(third, params(PopType::tip), fixedContent);
        first.setIsPresented(true);
        // A popover that leaves the others open, as equal parameters do.
        KSPopViewModeifer second(scene.other, older, fixedContent);
        second.setIsPresented(true);
        QVERIFY(first.isPresented() && second.isPresented());

        // second was opened last and goes first. The shortcut's count stays 0 because the popover
        // uses up the key.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!second.isPresented());
        QVERIFY(first.isPresented());
        QCOMPARE(windowEscapes, 0);
        tip.setIsPresented(true);
        // The tip is newer than first, yet Escape passes it over and closes first.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!first.isPresented());
        QVERIFY(tip.isPresented());
        field->clearFocus(); // the key goes to the window itself, and on to its shortcut
        // An open tip alone does not hold the key back, so the shortcut fires for the first time.
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QVERIFY(tip.isPresented());
        QCOMPARE(windowEscapes, 1);
        field->setFocus();
        tip.setIsPresented(false);
        // With nothing open, Escape typed in the field reaches the window's shortcut too, which
        // makes the count 2.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(windowEscapes, 2);
    }

    void hoverTip()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        KSParameter p = params(PopType::tip, KSParameter::Alignment::top);
        // With the click rule off, only hovering decides whether the tip stays.
        p.closeWhenOutsideWindowClick = false;
        KSHoverMessgaeViewModeifer hover(scene.anchor, p,
                                         [] { return new PromptText(QStringLiteral("Copy")); });
        // The event is made by hand, with no real pointer: (5, 5) within the anchor is (155, 155)
        // on the screen.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(155, 155));
        QApplication::sendEvent(scene.anchor, &enter);
        QTRY_VERIFY(hover.popover()->panel() && hover.popover()->panel()->isVisible());
        auto *text = qobject_cast<PromptText *>(hover.popover()->panel()->content());
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Copy"));
        // The anchor's top edge is at y = 150 on the screen.
        QVERIFY(hover.popover()->panel()->geometry().bottom() < 150); // above the anchor
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(scene.anchor, &leave);
        QVERIFY(!hover.hover());
        QTRY_VERIFY(!hover.popover()->panel());

        // The window moves away from under the pointer (no Leave comes): the tip goes too.
        QApplication::sendEvent(scene.anchor, &enter);
        QTRY_VERIFY(hover.popover()->panel() && hover.popover()->panel()->isVisible());
        // The anchor now starts at x = 450, while the pointer was last reported at 155.
        scene.window.move(scene.window.pos() + QPoint(300, 0));
        QTRY_VERIFY(!hover.hover());
        QTRY_VERIFY(!hover.popover()->panel());
    }

    // An open menu has no tip over it: the tip shown when it opens goes (the one of the button that opened
    // it among them), no tip comes while it is open, neither ours nor the toolkit's, and tips come back after.
    void aTipNeverShowsOverAnOpenMenu()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        KSParameter p = params(PopType::tip, KSParameter::Alignment::bottom);
        p.closeWhenOutsideWindowClick = false;
        KSHoverMessgaeViewModeifer hover(scene.anchor, p, [] { return new PromptText(QStringLiteral("More")); });
        // The menu is a popover of type pop on the same anchor as the tip, like a button that
        // opens its own menu.
        KSPopViewModeifer menu(scene.anchor, params(PopType::pop), fixedContent);
        scene.other->setToolTip(QStringLiteral("Native"));
        // A null rectangle is not valid, so this is false for a missing panel as well as for a
        // hidden one.
        const auto tipShown = [&] { return panelGeometry(*hover.popover()).isValid(); };
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(155, 155));
        QEvent leave(QEvent::Leave);

        QApplication::sendEvent(scene.anchor, &enter);
        QTRY_VERIFY(tipShown());
        menu.setIsPresented(true);
        QTRY_VERIFY(panelGeometry(menu).isValid());
        QTRY_VERIFY(!hover.popover()->panel());

        // Leaving and entering again is a fresh hover, which would bring the tip back if the menu
        // did not hold it off.
        QApplication::sendEvent(scene.anchor, &leave);
        QApplication::sendEvent(scene.anchor, &enter);
        // That something does not appear can't be polled for, since the check would pass at once;
        // the wait gives a wrong tip time to show.
        QTest::qWait(50);
        QVERIFY(!hover.popover()->panel());
        // This is the event Qt sends to a widget when its own tooltip is due; the position is
        // given in the widget and on the screen.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), scene.other->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(scene.other, &help);
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());

        menu.setIsPresented(false);
        QApplication::sendEvent(scene.anchor, &leave);
        QApplication::sendEvent(scene.anchor, &enter);
        QTRY_VERIFY(tipShown());
        // The same event that showed nothing under the menu now brings the toolkit's tip, so the
        // menu was what held it back.
        QApplication::sendEvent(scene.other, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // The toolkit's tip belongs to the whole program and would otherwise stay up into the next
        // test.
        QToolTip::hideText();
    }

    // A hovered button with its tip in both appearances, for a reviewer (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORBEL_SCREENSHOT_DIR not set");
        for (const bool dark : {false, true}) {
            // Set before the widgets are made, so they are built in the look they are pictured in.
            // It applies to the whole application.
            AppPalette::apply(*qApp, dark ? AppPalette::Look::Dark : AppPalette::Look::Light);
            QWidget window;
            window.setGeometry(100, 100, 260, 110);
            auto *button = new QLabel(QStringLiteral("Copy"), &window);
            button->setAlignment(Qt::AlignCenter);
            button->setGeometry(100, 66, 60, 28);
            new HoverModifer(button);
            KSParameter p = params(PopType::tip, KSParameter::Alignment::top);
            KSHoverMessgaeViewModeifer tip(button, p,
                                           [] { return new PromptText(QStringLiteral("Copy the answer")); });
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The three positions are the same point in the button, the window and the screen: (5,
            // 5), plus the button's (100, 66), plus the window's (100, 100).
            QEnterEvent enter(QPointF(5, 5), QPointF(105, 71), QPointF(205, 171));
            QApplication::sendEvent(button, &enter);
            QTRY_VERIFY(tip.popover()->panel() && tip.popover()->panel()->isVisible());
            QWidget *panel = tip.popover()->panel();
            QImage image = window.grab().toImage();
            QPainter painter(&image);
            // The panel is not part of the window's own picture, so it is grabbed separately and
            // drawn at its offset. Both geometries are in screen coordinates, so their difference
            // is its place in the image, and parts outside the window are cut off.
            painter.drawPixmap(panel->geometry().topLeft() - window.geometry().topLeft(), panel->grab());
            // The painter has to let go of the image before it is saved.
            painter.end();
            QVERIFY(image.save(QDir(dir).filePath(dark ? "hover-tip-dark.png" : "hover-tip-light.png")));
        }
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(tst_KSPopViewModeifer)
#include "tst_KSPopViewModeifer.moc"
