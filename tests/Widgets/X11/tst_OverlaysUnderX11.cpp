/*
 * Exercises a hover tip, a popover, a cursor tracking area and a custom menu with a real pointer
 * on an X server. init() gives each test a fresh window with an anchor button and moves the
 * pointer away from it, while one client started for the whole run supplies a window that belongs
 * to another program. The helpers move and click through xdotool in global coordinates. The
 * effects arrive later through the event loop, so most checks that follow a pointer action poll
 * with QTRY instead of comparing at once.
 */
#include "OtherX11Client.h"
#include "Foundation/NotificationCenter.h"
#include "Widgets/Modifiers/KSTrackinAreaView.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Popover/PromptText.h"
#include "Widgets/Windows/CustomMenuWindow.h"
#include "Xdotool.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {
void pointAt(const QPoint &global)
{
    xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())});
}

void clickAt(const QPoint &global)
{
    // Move and click go in one command, so the click lands where the pointer has just been put.
    xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

QPoint centreOf(const QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

KSParameter params(KSParameter::PopType type, KSParameter::Alignment side)
{
    KSParameter p;
    p.space = 6;
    p.alignment = side;
    p.popType = type;
    // A popover closes on a click outside its window; a tip doesn't, as it follows the pointer
    // instead.
    p.closeWhenOutsideWindowClick = type == KSParameter::PopType::pop;
    return p;
}
} // namespace

// A managed window with a button; another program's window to the right of it.
class tst_OverlaysUnderX11 : public QObject
{
    Q_OBJECT
    OtherX11Client m_other;
    QWidget *m_window = nullptr;
    // A child of the window, so cleanup() deletes it along with the window.
    QPushButton *m_anchor = nullptr;

private Q_SLOTS:
    // Starts at x 900, while the test window spans 200 to 600, so a click at its centre can't hit
    // the test's own window.
    void initTestCase() { QVERIFY(m_other.start(QRect(900, 300, 300, 200))); }

    void init()
    {
        m_window = new QWidget;
        m_window->setGeometry(200, 200, 400, 300);
        m_anchor = new QPushButton(QStringLiteral("Anchor"), m_window);
        m_anchor->setGeometry(150, 120, 100, 30);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The window begins at 200, 200, so no test starts with the pointer already inside it.
        pointAt(QPoint(20, 20));
    }

    void cleanup() { delete m_window; }

    void tipShowsOnHoverAndGoesOnLeave()
    {
        KSHoverMessgaeViewModeifer tip(m_anchor,
                                       params(KSParameter::PopType::tip, KSParameter::Alignment::top),
                                       [] { return new PromptText(QStringLiteral("Send")); });
        pointAt(centreOf(m_anchor));
        QTRY_VERIFY(tip.popover()->panel() && tip.popover()->panel()->isVisible());
        const QRect anchor(m_anchor->mapToGlobal(QPoint()), m_anchor->size());
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. The 6 is the space
        // from params(): an anchor whose top is at 320 needs a panel that ends at 314.
        QTRY_COMPARE(tip.popover()->panel()->frameGeometry().bottom() + 1, anchor.top() - 6);
        // Still inside the window, below and to the right of the button, so the tip must react to
        // leaving the anchor, not the window.
        pointAt(anchor.bottomRight() + QPoint(40, 40));
        QTRY_VERIFY(!tip.popover()->panel());
        QVERIFY(!tip.hover());
    }

    void popClosesOnAClickInAnotherProgram()
    {
        // Filled in when the popover builds its content, so it may be used only after the popover
        // is presented.
        QPushButton *inside = nullptr;
        KSPopViewModeifer pop(m_anchor, params(KSParameter::PopType::pop, KSParameter::Alignment::bottom),
                              [&] {
                                  inside = new QPushButton(QStringLiteral("Inside the popover"));
                                  inside->setFixedSize(160, 60);
                                  return inside;
                              });
        pop.setIsPresented(true);
        QTRY_VERIFY(pop.panel() && pop.panel()->isVisible());
        // Without an id, the panel carries the anchor's identifier.
        const QString identifier = QString::number(quintptr(m_anchor));
        QCOMPARE(pop.panel()->objectName(), identifier);

        QSignalSpy anchorClicks(m_anchor, &QPushButton::clicked);
        clickAt(centreOf(m_anchor));
        QTRY_COMPARE(anchorClicks.count(), 1);
        QVERIFY(pop.isPresented()); // a click on the anchor belongs to the anchor
        QSignalSpy insideClicks(inside, &QPushButton::clicked);
        clickAt(centreOf(inside));
        QTRY_COMPARE(insideClicks.count(), 1);
        QVERIFY(pop.isPresented());

        clickAt(m_other.geometry().center());
        QTRY_VERIFY(!pop.isPresented());
        // The panel must also be gone from the window's children, not just hidden.
        QTRY_VERIFY(!m_window->findChild<QWidget *>(identifier));
    }

    void trackingAreaCursorComesBackOnLeave()
    {
        auto *area = new KSTrackinAreaView(
            QCursor(Qt::SizeHorCursor), false, [] { return new QLabel(QStringLiteral("resize")); }, m_window);
        area->setGeometry(20, 220, 120, 40);
        area->show();
        // The cursor is read from the native top-level window, where the area's cursor has to show
        // up and be undone.
        QWindow *window = m_window->windowHandle();
        pointAt(centreOf(area));
        QTRY_COMPARE(window->cursor().shape(), Qt::SizeHorCursor);
        QVERIFY(area->inView());
        // Outside the area but inside the same window, so the cursor must be reset without the
        // pointer leaving the window.
        pointAt(m_window->mapToGlobal(QPoint(300, 40)));
        QTRY_COMPARE(window->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!area->inView());

        // Gone while the pointer is inside: the cursor beneath comes back.
        pointAt(centreOf(area));
        QTRY_COMPARE(window->cursor().shape(), Qt::SizeHorCursor);
        delete area;
        QTRY_COMPARE(window->cursor().shape(), Qt::ArrowCursor);
    }

    void customMenuAnnouncesClicksOutsideWithoutTakingFocus()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        CustomMenuWindow menu(m_window);
        // The menu starts at x 250 in the window, just where the anchor (150 + 100) ends, so the
        // anchor's centre stays free for the clicks below.
        menu.setGeometry(m_window->mapToGlobal(QPoint(250, 40)).x(), m_window->mapToGlobal(QPoint(250, 40)).y(),
                         120, 90);
        auto *item = new QPushButton(QStringLiteral("Item"), &menu);
        item->setGeometry(10, 10, 100, 30);
        menu.orderFront();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        int posts = 0;
        // The comparison adds 1 for the close notification and 0 for other names. With the menu as
        // context, the connection ends when the menu is destroyed.
        connect(&NotificationCenter::shared(), &NotificationCenter::posted, &menu,
                [&](const QString &name) { posts += name == CustomMenuWindow::closeWindowNotification; });
        menu.startMonitoring();
        // Monitoring does not take hold at once; a click sent before the menu is armed could go
        // unnoticed.
        QTRY_VERIFY(menu.isArmed());

        QSignalSpy itemClicks(item, &QPushButton::clicked);
        clickAt(centreOf(item));
        QTRY_COMPARE(itemClicks.count(), 1);
        QCOMPARE(posts, 0);
        // A click in another program and one on the parent window (the backdrop takes it) each post once.
        QSignalSpy anchorClicks(m_anchor, &QPushButton::clicked);
        clickAt(m_other.geometry().center());
        QTRY_COMPARE(posts, 1);
        clickAt(centreOf(m_anchor));
        QTRY_COMPARE(posts, 2);
        // The click on the parent window closed nothing by itself and did not reach the button
        // under the pointer.
        QCOMPARE(anchorClicks.count(), 0);
        QVERIFY(!menu.isActiveWindow());

        menu.close();
        // The same click again: with the menu closed it reaches the button and posts nothing more.
        clickAt(centreOf(m_anchor));
        QTRY_COMPARE(anchorClicks.count(), 1);
        QCOMPARE(posts, 2);
    }
};

QTEST_MAIN(tst_OverlaysUnderX11)
#include "tst_OverlaysUnderX11.moc"
