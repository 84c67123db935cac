#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/Links/ShellManagers.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Platform/X11/DesktopScreenSpaces.h"
#include "TemporaryAppContext.h"
#include "Views/StatusItem/StatusControl.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QMenu>
#include <QMutex>
#include <QTest>
#include <QThread>
#include <QWidget>

namespace {
// Stands in for a desktop's tray: the watcher that tray icons register with, on a connection and a thread
// of its own so that it answers while the program waits for it.
class FakeStatusNotifierWatcher : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    bool isStatusNotifierHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    // Called from the test's thread while registrations arrive on the watcher's, so both sides
    // take the mutex and the caller gets a copy.
    QStringList items() const
    {
        QMutexLocker lock(&m_mutex);
        return m_items;
    }

public Q_SLOTS:
    // Accepts both forms a caller may send. For a path such as "/StatusNotifierItem" the sender's
    // own bus name is stored instead, because click() later needs a name to address its call to.
    void RegisterStatusNotifierItem(const QString &service)
    {
        // An object path names an item on the caller's own connection.
        const QString item = service.startsWith(QLatin1Char('/')) ? message().service() : service;
        QMutexLocker lock(&m_mutex);
        m_items.append(item);
    }
    // Nothing to keep, since a host is reported as registered from the start.
    void RegisterStatusNotifierHost(const QString &) {}

private:
    mutable QMutex m_mutex;
    QStringList m_items;
};

class FakeTrayHost
{
public:
    // Stops the thread before the members go, as destroying a QThread that is still running aborts
    // the program.
    ~FakeTrayHost() { stop(); }

    void start()
    {
        // Created without a parent because an object with a parent cannot be moved to another
        // thread.
        m_watcher = new FakeStatusNotifierWatcher;
        m_watcher->moveToThread(&m_thread);
        m_thread.start();
        // Registered from the watcher's own thread, where its calls are answered.
        bool registered = false;
        // Blocks until the lambda has run, so the local flag can be captured by reference and is
        // settled before it is checked.
        QMetaObject::invokeMethod(
            m_watcher,
            [this, &registered] {
                // The object comes before the name: a program that reacts to the name appearing
                // finds something to call at once.
                registered = m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), m_watcher,
                                                  QDBusConnection::ExportAllSlots |
                                                      QDBusConnection::ExportAllProperties) &&
                             m_bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
            },
            Qt::BlockingQueuedConnection);
        QVERIFY(registered);
    }
    void stop()
    {
        // Makes a second stop harmless, such as the destructor's after an explicit one.
        if (!m_watcher)
            return;
        QMetaObject::invokeMethod(
            m_watcher,
            [this] {
                // The reverse of start(): the name goes first, so nobody is led to an object that
                // is already gone.
                m_bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
                m_bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
            },
            Qt::BlockingQueuedConnection);
        // Once the thread has ended, no call can be running on the watcher, and it can be deleted
        // from this thread.
        m_thread.quit();
        m_thread.wait();
        delete m_watcher;
        m_watcher = nullptr;
    }

    QStringList items() const { return m_watcher ? m_watcher->items() : QStringList(); }

    // What a tray does on a left and on a right click of an item.
    void click(const QString &item, const char *method)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                           QStringLiteral("org.kde.StatusNotifierItem"),
                                                           QLatin1String(method));
        // Both methods take the click's x and y as integers; the tests do not look at the
        // position.
        call << 10 << 10;
        // Sent without waiting, because the item answers on the test's own thread and a blocking
        // call would hold up the very loop that must handle it.
        m_bus.asyncCall(call);
    }

private:
    // A separate named connection instead of the shared session one, so the tray and the program
    // are two different peers on the bus.
    QDBusConnection m_bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tray"));
    QThread m_thread;
    FakeStatusNotifierWatcher *m_watcher = nullptr;
};

// The main window's stand-in until the main window exists.
class StandInManagers : public ShellManagers
{
public:
    void showMainWindow() override
    {
        if (!mainWindow) {
            mainWindow = std::make_unique<QWidget>();
            mainWindow->setObjectName(QStringLiteral("KSAppHomeView"));
            mainWindow->resize(400, 300);
        }
        mainWindow->show();
    }
    // Returns false when no window has been made yet and creates none; making it is left to
    // showMainWindow().
    bool raiseMainWindow() override
    {
        if (!mainWindow)
            return false;
        mainWindow->show();
        mainWindow->raise();
        return true;
    }
    std::unique_ptr<QWidget> mainWindow;
};
} // namespace

class tst_StatusControl : public QObject
{
    Q_OBJECT
    TemporaryAppContext m_temporary;
    // Points at the context that m_temporary makes in init(); it is not owned here and is invalid
    // after cleanup().
    AppContext *m_context = nullptr;
    StandInManagers m_managers;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<DesktopScreenSpaces> m_spaces;
    std::unique_ptr<AppManager> m_appManager;
    std::unique_ptr<StatusControl> m_control;
    int m_observer = 0;
    QStringList m_events;
    QList<AppLoginState> m_sent;
    int m_quits = 0;
    QStringList m_opened;

private Q_SLOTS:
    // The tests are for the X11 platform. When this check fails, Qt Test skips the test functions.
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void init()
    {
        m_context = &m_temporary.make();
        m_context->setManagers(&m_managers);
        m_delegate = std::make_unique<AppDelegate>(*m_context, m_managers);
        m_spaces = std::make_unique<DesktopScreenSpaces>();
        // The first hook makes the app manager once, however often it is called. The others record
        // or count instead of opening windows or quitting, so the tests can check that they were
        // reached.
        m_control = std::make_unique<StatusControl>(
            *m_context,
            StatusControl::Hooks{[this] {
                                     if (!m_appManager)
                                         m_appManager =
                                             std::make_unique<AppManager>(*m_context, m_managers, *m_spaces);
                                 },
                                 [this] { m_delegate->applicationShouldHandleReopen(); },
                                 [this] { ++m_quits; }, [this] { m_opened << QStringLiteral("settings"); },
                                 [this] { m_opened << QStringLiteral("contact us"); }});
        m_opened.clear();
        m_events.clear();
        // The sink is a singleton that outlives each test; the handle is kept so that cleanup()
        // can take the observer out, or later tests would record events more than once.
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &) { m_events.append(name); });
        // Emptied before subscribing, so whatever the subscription itself delivers stays in the
        // list.
        m_sent.clear();
        m_context->loginState.subscribe(m_context, [this](AppLoginState state) { m_sent.append(state); });
    }
    void cleanup()
    {
        AnalyticsSink::instance().removeObserver(m_observer);
        // The control goes first because its hooks use the delegate and the app manager. The app
        // manager goes before the screen spaces it was given by reference, and the context last.
        m_control.reset();
        m_appManager.reset();
        m_spaces.reset();
        m_delegate.reset();
        // The managers object serves all tests, so a window left over would make the next one
        // start with a main window.
        m_managers.mainWindow.reset();
        m_temporary.reset();
    }

    void leftClickBringsTheMainWindowForward()
    {
        // Nothing to bring up before the device has signed in.
        m_context->loginState.send(AppLoginState::deviceLogin);
        // Retrying must last until the host below has started; the other test uses 10 and 3 to let
        // it run out.
        m_control->setTrayRetry(50, 200);
        m_control->setUp();
        QVERIFY(!m_control->statusItem());
        QVERIFY(m_control->waitingForTrayHost());

        // The desktop's tray starts after the program.
        FakeTrayHost host;
        host.start();
        QTRY_VERIFY(m_control->statusItem());
        // The item registers exactly once even though set-up was retried; the list is filled on
        // the watcher's thread, hence the polling.
        QTRY_COMPARE(host.items().size(), 1);
        QVERIFY(!m_control->waitingForTrayHost());
        QVERIFY(!m_managers.mainWindow);

        m_context->appstate.send(AppState::unbing);
        host.click(host.items().first(), "Activate");
        // The click crosses the bus and returns through the event loop, so its effect is awaited.
        QTRY_VERIFY(m_managers.mainWindow && m_managers.mainWindow->isVisible());
        QCOMPARE(m_events.count(QStringLiteral("sidebar_screen_top_button_show")), 1);

        // A right click leaves the menu to the tray: no event. The left click after it shows the order.
        host.click(host.items().first(), "ContextMenu");
        // Both calls leave on one connection for the same item, and D-Bus keeps their order. When
        // the second left click has been counted, the right click has been handled too, so three
        // events in all, two clicks and one reopen, show that it added none.
        host.click(host.items().first(), "Activate");
        QTRY_COMPARE(m_events.count(QStringLiteral("sidebar_screen_top_button_show")), 2);
        QCOMPARE(m_events.size(), 3); // and the reopen path's "sidebar_dockClick_open" once

        const QList<QAction *> entries = m_control->menu()->actions();
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries.at(0)->text(), QStringLiteral("Settings"));
        QCOMPARE(entries.at(1)->text(), QStringLiteral("Contact Us"));
        QVERIFY(entries.at(2)->isSeparator());
        // Triggered directly, without opening the menu; the hooks note which entry was reached and
        // in what order.
        entries.at(0)->trigger();
        entries.at(1)->trigger();
        QCOMPARE(m_opened, (QStringList{"settings", "contact us"}));
        QCOMPARE(entries.last()->text(), QStringLiteral("Quit Orbel"));
        QCOMPARE(entries.last()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        entries.last()->trigger();
        // Quitting is left to the hook, which counts it, so the test process keeps running.
        QCOMPARE(m_quits, 1);
    }

    void withoutATrayTheProgramGoesOn()
    {
        // Small values, so that the control gives up within the time QTRY_VERIFY polls.
        m_control->setTrayRetry(10, 3);
        m_control->setUp();
        QTRY_VERIFY(!m_control->waitingForTrayHost());
        QVERIFY(!m_control->statusItem());
        // The set-up still made the app manager and sent the login state again.
        QVERIFY(AppManager::shared());
        QCOMPARE(m_sent, (QList<AppLoginState>{AppLoginState::unLogin, AppLoginState::unLogin}));
    }
};

// The moc output included here also covers the fake watcher, whose slots and properties are
// exported over D-Bus through its meta-object.
QTEST_MAIN(tst_StatusControl)
#include "tst_StatusControl.moc"
