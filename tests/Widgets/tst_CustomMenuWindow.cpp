/*
 * Drives the menu window with a hand-moved clock and mouse events sent by the test, so neither
 * real time nor the real pointer matters. After startMonitoring() and a short delay, a button
 * release outside the menu makes it post its close notification through the shared
 * NotificationCenter, where an observer counts it. A backdrop over the parent catches clicks
 * meanwhile, and goes when the menu closes or is destroyed.
 */
#include "Foundation/NotificationCenter.h"
#include "ManualScheduler.h"
#include "RecordingMouseMonitor.h"
#include "Widgets/Windows/CustomMenuWindow.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The menu window with both monitors and the clock in the test's hands.
class tst_CustomMenuWindow : public QObject
{
    Q_OBJECT
    ManualScheduler m_scheduler;
    RecordingMouseMonitor m_local;
    RecordingMouseMonitor m_global;
    QWidget *m_parent = nullptr;
    QPushButton *m_button = nullptr;
    CustomMenuWindow *m_menu = nullptr;
    int m_posts = 0;
    QMetaObject::Connection m_observer;

    // A point 40 to the right of and below the menu's frame. QRect's bottomRight() is the last
    // pixel inside, so a 120 by 90 frame at (150, 150) ends at (269, 239) and this gives (309,
    // 279).
    QPointF outside() const { return m_menu->frameGeometry().bottomRight() + QPointF(40, 40); }

private Q_SLOTS:
    void init()
    {
        m_posts = 0;
        m_parent = new QWidget;
        m_parent->setGeometry(100, 100, 400, 300);
        m_button = new QPushButton(QStringLiteral("Under"), m_parent);
        m_button->setGeometry(20, 200, 100, 30);
        m_parent->show();
        m_menu = new CustomMenuWindow(m_parent, m_scheduler, m_local, m_global);
        m_menu->setGeometry(150, 150, 120, 90);
        m_menu->show();
        m_observer = connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
                             [this](const QString &name, const QVariant &payload) {
                                 // The notification centre is shared by the whole process, so the
                                 // payload is compared too: a post about another menu must not
                                 // count.
                                 if (name == CustomMenuWindow::closeWindowNotification
                                     && payload.value<QObject *>() == m_menu)
                                     ++m_posts;
                             });
    }

    void cleanup()
    {
        // Comes first because the observer reads m_menu, which the next line destroys.
        disconnect(m_observer);
        // The menu goes before the widget it was built with, since a QWidget deletes its own
        // children. A test that has already deleted the menu leaves null here, which delete
        // accepts.
        delete m_menu;
        delete m_parent;
    }

    void armedOnlyAfterAMoment()
    {
        m_menu->startMonitoring();
        m_scheduler.advance(90);
        // At 90 the release is still ignored; at 90 + 110 = 200 it counts. The delay therefore
        // ends somewhere after 90 and no later than 200.
        m_global.send(MouseMonitor::LeftMouseUp, outside());
        QCOMPARE(m_posts, 0);
        m_scheduler.advance(110);
        m_global.send(MouseMonitor::LeftMouseUp, outside());
        QCOMPARE(m_posts, 1);
        // It stays armed: every later release outside posts again.
        m_local.send(MouseMonitor::LeftMouseUp, outside());
        QCOMPARE(m_posts, 2);
    }

    void whichReleasesCount()
    {
        m_menu->startMonitoring();
        m_scheduler.advance(200);
        // Three events that must not post: a release inside the menu, then two presses outside it.
        // The right button's release further down does post, so the button does not matter, only
        // the release and its place.
        m_local.send(MouseMonitor::LeftMouseUp, m_menu->frameGeometry().center());
        m_global.send(MouseMonitor::LeftMouseDown, outside());
        m_local.send(MouseMonitor::RightMouseDown, outside());
        QCOMPARE(m_posts, 0);
        m_local.send(MouseMonitor::RightMouseUp, outside());
        QCOMPARE(m_posts, 1);
    }

    void backdropTakesTheParentsClicksUntilTheMenuCloses()
    {
        QSignalSpy clicked(m_button, &QPushButton::clicked);
        m_menu->startMonitoring();
        QVERIFY(m_menu->backdrop());
        QCOMPARE(m_menu->backdrop()->geometry(), m_parent->rect());
        // Clicks whatever lies on top at the button's centre, as a user would. Clicking m_button
        // directly would bypass the backdrop and prove nothing.
        QTest::mouseClick(m_parent->childAt(m_button->geometry().center()), Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        m_parent->resize(500, 350);
        QCOMPARE(m_menu->backdrop()->geometry(), m_parent->rect());

        m_menu->close();
        QVERIFY(!m_menu->backdrop());
        // An empty mask means the closed menu no longer asks either monitor for events.
        QCOMPARE(m_local.wanted(), MouseMonitor::EventMask());
        QCOMPARE(m_global.wanted(), MouseMonitor::EventMask());
        QTest::mouseClick(m_parent->childAt(m_button->geometry().center()), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void destroyingTheMenuRemovesTheBackdrop()
    {
        m_menu->startMonitoring();
        // QPointer turns null when its widget is destroyed, so it can be tested after the menu is
        // gone.
        QPointer<QWidget> backdrop = m_menu->backdrop();
        delete m_menu;
        // Keeps cleanup() from deleting the menu a second time.
        m_menu = nullptr;
        QVERIFY(!backdrop);
        QCOMPARE(m_global.wanted(), MouseMonitor::EventMask());
    }

    void withoutParentNoBackdropButPosts()
    {
        CustomMenuWindow lone(nullptr, m_scheduler, m_local, m_global);
        lone.setGeometry(600, 150, 120, 90);
        lone.show();
        int posts = 0;
        const auto observer = connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
                                      [&](const QString &name, const QVariant &payload) {
                                          // The comparison binds tighter than +=, so this adds 1
                                          // for a post about this menu and 0 otherwise.
                                          posts += name == CustomMenuWindow::closeWindowNotification
                                                   && payload.value<QObject *>() == &lone;
                                      });
        lone.startMonitoring();
        QVERIFY(!lone.backdrop());
        m_scheduler.advance(200);
        m_global.send(MouseMonitor::LeftMouseUp, QPointF(10, 10));
        QCOMPARE(posts, 1);
        // The connection's context is the test object, which outlives this function, while the
        // lambda refers to locals of it.
        disconnect(observer);
    }
};

QTEST_MAIN(tst_CustomMenuWindow)
#include "tst_CustomMenuWindow.moc"
