/*
 * Drives AppManager with recording replacements for the windows, the side bar, the icon and the
 * screens. The three recorders write to one shared Calls log, so the order of calls across
 * subsystems can be compared as a single list. Notifications and login states are collected
 * separately in m_posts and m_sent. init() builds a fresh context and fresh recorders,
 * makeManager() creates the manager and lets its deferred start run, and cleanup() takes the
 * manager down before its context. Much of the manager's work happens on later turns of the event
 * loop, so tests look at the records both before and after settle().
 */
#include "App/Agentor.h"
#include "App/AppManager.h"
#include "App/FullChecker.h"
#include "App/Links/IconManagerLink.h"
#include "App/Links/OrbelManagerLink.h"
#include "App/Links/ShellManagers.h"
#include "App/TabIndex.h"
#include "Foundation/NotificationCenter.h"
#include "RecordingScreenSpaces.h"
#include "TemporaryAppContext.h"

#include <QTest>

namespace {
// Every call the app manager makes on the windows and managers of other subsystems, in order.
struct Calls
{
    // Arguments that matter are part of the text, as in "iconAlpha 0", so a plain list compare
    // covers them too.
    QStringList log;
    int count(const QString &call) const { return int(log.count(call)); }
};

// The recorder answers questions from forced and mainFrame, which a test sets beforehand, and
// notes commands in the log. It keeps a reference to the log, which therefore has to outlive it.
class RecordingManagers : public ShellManagers
{
public:
    explicit RecordingManagers(Calls &calls)
        : m_calls(calls)
    {}
    bool isUpdateForced() override { return forced; }
    void shakeUpgradeWindow() override { m_calls.log.append("shake"); }
    void showMainWindow() override { m_calls.log.append("showMainWindow"); }
    void hideMainWindow() override { m_calls.log.append("hideMainWindow"); }
    std::optional<QRect> mainWindowFrame() override { return mainFrame; }
    void moveMainWindow(const QPoint &topLeft) override
    {
        // The log receives just the name, so expected lists stay free of coordinates; the point is
        // kept apart in movedTo, which stays empty if no move was asked for.
        m_calls.log.append("moveMainWindow");
        movedTo = topLeft;
    }
    void selectFirstGroupChat() override { m_calls.log.append("selectFirstGroupChat"); }
    void activateApplication() override { m_calls.log.append("activate"); }
    void closeWindowsExcept(const QStringList &) override { m_calls.log.append("closeWindows"); }

    bool forced = false;
    std::optional<QRect> mainFrame;
    std::optional<QPoint> movedTo;

private:
    Calls &m_calls;
};

class RecordingIcon : public IconManagerLink
{
public:
    explicit RecordingIcon(Calls &calls)
        : m_calls(calls)
    {}
    void createIconWindow() override { m_calls.log.append("createIconWindow"); }
    void startObserving() override { m_calls.log.append("startObserving"); }
    void presentSideBar() override { m_calls.log.append("presentSideBar"); }
    void setIconWindowAlpha(qreal alpha) override
    {
        // A whole number prints without decimals, so an alpha of 0.0 is logged as "iconAlpha 0".
        m_calls.log.append(QStringLiteral("iconAlpha %1").arg(alpha));
    }

private:
    Calls &m_calls;
};

class RecordingOrbel : public OrbelManagerLink
{
public:
    explicit RecordingOrbel(Calls &calls)
        : m_calls(calls)
    {}
    void setUp() override { m_calls.log.append("orbelSetUp"); }
    // A bool is formatted as a number: false gives "nailed 0".
    void setUserNailed(bool nailed) override { m_calls.log.append(QStringLiteral("nailed %1").arg(nailed)); }
    void setBarWindowAlpha(qreal alpha) override
    {
        m_calls.log.append(QStringLiteral("barAlpha %1").arg(alpha));
    }

private:
    Calls &m_calls;
};

// Stands in for a window: hides when asked.
class HideableObject : public QObject
{
    Q_OBJECT
public:
    int hides = 0;
public Q_SLOTS:
    // Has to be a slot: Agentor cannot know this type, so it can reach hide() only by name through
    // the meta-object.
    void hide() { ++hides; }
};

// The full sequence for taking the interface away, in the order the manager must follow; leaving
// out or swapping a step fails the compare.
const QStringList hiddenEverything = {"hideMainWindow", "nailed 0", "iconAlpha 0", "barAlpha 0",
                                      "closeWindows"};

void settle()
{
    // Several passes, because work handled in one pass can post more work for the next. This does
    // not wait for timers that are not yet due; for those the tests use QTRY_COMPARE.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
} // namespace

class tst_AppManager : public QObject
{
    Q_OBJECT
    TemporaryAppContext m_temporary;
    // Borrowed from m_temporary and renewed by init() for each test.
    AppContext *m_context = nullptr;
    Calls m_calls;
    std::unique_ptr<RecordingManagers> m_managers;
    std::unique_ptr<RecordingIcon> m_icon;
    std::unique_ptr<RecordingOrbel> m_orbel;
    RecordingScreenSpaces m_spaces;
    // Declared after the recorders, spaces and context it refers to, so it is also destroyed
    // before them.
    std::unique_ptr<AppManager> m_manager;
    QList<QPair<QString, QVariant>> m_posts;
    QList<AppLoginState> m_sent;

    // The manager after its second phase, with the records of that phase dropped.
    AppManager &makeManager()
    {
        m_manager =
            std::make_unique<AppManager>(*m_context, *m_managers, m_spaces, m_icon.get(), m_orbel.get());
        // Lets the deferred second phase finish here; otherwise its calls would turn up in the
        // test's own log.
        settle();
        m_calls.log.clear();
        m_posts.clear();
        m_sent.clear();
        return *m_manager;
    }

private Q_SLOTS:
    void init()
    {
        m_context = &m_temporary.make();
        m_calls.log.clear();
        // New recorders per test also reset forced, mainFrame and movedTo to their defaults.
        m_managers = std::make_unique<RecordingManagers>(m_calls);
        m_icon = std::make_unique<RecordingIcon>(m_calls);
        m_orbel = std::make_unique<RecordingOrbel>(m_calls);
        m_context->setManagers(m_managers.get());
        // Two screens side by side: screen 1 covers x from 0 to 1439, screen 2 x from 1440 to
        // 3359. The tests below derive their positions from this.
        m_spaces.list = {{1, QRect(0, 0, 1440, 900)}, {2, QRect(1440, 0, 1920, 1080)}};
        m_spaces.full.clear();
        m_spaces.windows.clear();
        m_posts.clear();
        // The notification centre is shared by the whole process, so this connection outlives the
        // test unless cleanup() cuts it.
        connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
                [this](const QString &name, const QVariant &payload) {
                    m_posts.append({name, payload});
                });
        m_sent.clear();
        m_context->loginState.subscribe(m_context, [this](AppLoginState state) { m_sent.append(state); });
    }
    void cleanup()
    {
        // Without this, the next init() would connect a second time and record each post twice.
        disconnect(&NotificationCenter::shared(), nullptr, this, nullptr);
        // The manager holds a reference to the context and therefore has to go before m_temporary
        // gives the context up.
        m_manager.reset();
        m_temporary.reset();
    }

    void secondPhaseRunsOnTheNextTurnInOrder()
    {
        // Both states are set before the manager exists, so the interface can come up only from
        // the state handed over on subscribing.
        m_context->appstate.send(AppState::unbing);
        m_context->loginState.send(AppLoginState::deviceLogin);
        AppManager manager(*m_context, *m_managers, m_spaces, m_icon.get(), m_orbel.get());
        QCOMPARE(AppManager::shared(), &manager);
        // The constructor itself must not touch windows; that waits for the next turn of the event
        // loop.
        QVERIFY(m_calls.log.isEmpty());
        settle();
        // The subscription hands over the current state once: the first interface comes up; the hidden
        // side bar is made once the loop has gone quiet.
        QCOMPARE(m_calls.log, (QStringList{"createIconWindow", "startObserving", "showMainWindow"}));
        // One entry for each of the two screens set up in init().
        QCOMPARE(manager.fullChecker().infos().size(), 2);
        QTRY_COMPARE(m_calls.log,
                     (QStringList{"createIconWindow", "startObserving", "showMainWindow", "orbelSetUp"}));
    }

    void loginStateBringsUpTheRightInterface_data()
    {
        QTest::addColumn<AppState>("app");
        QTest::addColumn<AppLoginState>("login");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("signInPosts");

        const QStringList none;
        const QStringList main{"showMainWindow"};
        const QStringList shake{"shake"};
        using S = AppLoginState;
        // The rows combine app state, login state and a forced update. Bound without an account
        // login hides everything and asks for sign-in, an unknown app state shows nothing, and a
        // guest device or a bound account gets the main window.
        QTest::newRow("signed out, bound")
            << AppState::binged << S::unLogin << false << hiddenEverything << 1;
        QTest::newRow("signed out, guest device") << AppState::unbing << S::unLogin << false << none << 0;
        QTest::newRow("device, bound")
            << AppState::binged << S::deviceLogin << false << hiddenEverything << 1;
        QTest::newRow("device, guest") << AppState::unbing << S::deviceLogin << false << main << 0;
        QTest::newRow("device, unknown") << AppState::unknow << S::deviceLogin << false << none << 0;
        QTest::newRow("account, bound") << AppState::binged << S::accountLogin << false << main << 0;
        QTest::newRow("account, unknown") << AppState::unknow << S::accountLogin << false << none << 0;
        // A forced update replaces the main window with a shake of the upgrade window, and does so
        // even while the app state is unknown.
        QTest::newRow("forced, account") << AppState::binged << S::accountLogin << true << shake << 0;
        QTest::newRow("forced, device") << AppState::unbing << S::deviceLogin << true << shake << 0;
        QTest::newRow("forced, unknown") << AppState::unknow << S::accountLogin << true << shake << 0;
        // Signing in comes before the forced update: the outcome equals the unforced row, with no
        // shake.
        QTest::newRow("forced, signed out, bound")
            << AppState::binged << S::unLogin << true << hiddenEverything << 1;
    }
    void loginStateBringsUpTheRightInterface()
    {
        QFETCH(AppState, app);
        QFETCH(AppLoginState, login);
        QFETCH(bool, forced);
        QFETCH(QStringList, calls);
        QFETCH(int, signInPosts);
        makeManager();
        m_managers->forced = forced;
        // Sent before the login state so that it is already in place when the login state sets off
        // the reaction.
        m_context->appstate.send(app);
        m_context->loginState.send(login);
        settle();
        QCOMPARE(m_calls.log, calls);
        int posts = 0;
        // Counts one name and ignores other notifications; as_const keeps the loop from detaching
        // the shared list.
        for (const auto &post : std::as_const(m_posts))
            posts += post.first == QLatin1String("ShowLoginNotificationName") ? 1 : 0;
        QCOMPARE(posts, signInPosts);

        // Each send runs the reaction again.
        m_context->loginState.send(login);
        settle();
        // An equal state is not filtered out: "device, guest" ends with showMainWindow twice.
        QCOMPARE(m_calls.log, calls + calls);
    }

    void textOverAFullScreenProgramGoesToTheSideBar()
    {
        AppManager &manager = makeManager();
        QObject quickAsk;
        // A bare QObject serves as the asking window; the fake spaces map it to screen 2, which is
        // then marked as filled by a full-screen program.
        m_spaces.windows.insert(&quickAsk, 2);
        m_spaces.full = {2};
        manager.showChatWindow(QStringLiteral("hello"), &quickAsk);
        QCOMPARE(m_calls.log, QStringList{"presentSideBar"});
        // The text must not go out in the same call; it follows later, after the side bar was
        // asked to appear.
        QVERIFY(m_posts.isEmpty());
        QTRY_COMPARE(m_posts.size(), 1);
        QCOMPARE(m_posts.first().first, QStringLiteral("transferTextToOrbelName"));
        // The first value tells the receivers apart: false on this side bar route, true on the
        // main window route tested below.
        QCOMPARE(m_posts.first().second.toList(), (QVariantList{false, QStringLiteral("hello")}));
        // The login state is not sent again, so the main window is not brought up over the
        // full-screen program.
        QVERIFY(m_sent.isEmpty());
    }

    void textOnAnOrdinaryDesktopGoesToTheMainWindow_data()
    {
        QTest::addColumn<std::optional<QRect>>("mainFrame");
        QTest::addColumn<std::optional<QPoint>>("movedTo");
        // The pointer is on the right screen, whose centre is (2400, 540).
        QTest::newRow("main window on the other screen")
            << std::optional<QRect>(QRect(100, 100, 800, 600)) << std::optional<QPoint>(QPoint(2000, 240));
        // The frame starts at x 1500, already on screen 2, so no move is expected.
        QTest::newRow("main window on the pointer's screen")
            << std::optional<QRect>(QRect(1500, 100, 800, 600)) << std::optional<QPoint>();
        QTest::newRow("no main window yet") << std::optional<QRect>() << std::optional<QPoint>();
    }
    void textOnAnOrdinaryDesktopGoesToTheMainWindow()
    {
        QFETCH(std::optional<QRect>, mainFrame);
        QFETCH(std::optional<QPoint>, movedTo);
        // A guest device login is the combination that shows the main window, so sending the state
        // again later has a visible effect.
        m_context->appstate.send(AppState::unbing);
        m_context->loginState.send(AppLoginState::deviceLogin);
        AppManager &manager = makeManager();
        m_managers->mainFrame = mainFrame;
        // x 2000 lies between 1440 and 3359, which puts the pointer on screen 2 while the asking
        // window is on screen 1.
        m_spaces.cursor = QPoint(2000, 500);
        QObject quickAsk;
        m_spaces.windows.insert(&quickAsk, 1);
        m_spaces.full = {2}; // the other screen's program does not matter

        manager.showChatWindow(QString(), &quickAsk);
        QCOMPARE(m_managers->movedTo, movedTo);
        QStringList expected{"selectFirstGroupChat", "activate"};
        // The move comes first, ahead of the chat selection and the activation.
        if (movedTo)
            expected.prepend("moveMainWindow");
        QCOMPARE(m_calls.log, expected);
        // So far just the tab change has gone out; the text transfer is posted later and is
        // awaited below.
        QCOMPARE(m_posts.size(), 1);
        QCOMPARE(m_posts.first().first, QStringLiteral("mainChangeItem"));
        QCOMPARE(m_posts.first().second, QVariant::fromValue(TabIndex::chat));
        QCOMPARE(m_sent, QList<AppLoginState>{AppLoginState::deviceLogin});
        settle();
        QVERIFY(m_calls.log.contains("showMainWindow")); // through the re-sent login state
        QTRY_COMPARE(m_posts.size(), 2);
        QCOMPARE(m_posts.last().first, QStringLiteral("transferTextToOrbelName"));
        // Empty text is handed over as well, so the receiver gets the message in either case.
        QCOMPARE(m_posts.last().second.toList(), (QVariantList{true, QString()}));
    }

    void agentorHidesInsteadOfClosing()
    {
        Agentor agentor;
        HideableObject window;
        window.installEventFilter(&agentor);
        QEvent close(QEvent::Close);
        // Accepted beforehand, so the later check proves that the filter itself turned the close
        // down.
        close.accept();
        QCoreApplication::sendEvent(&window, &close);
        QVERIFY(!close.isAccepted());
        QCOMPARE(window.hides, 1);
    }
};

QTEST_GUILESS_MAIN(tst_AppManager)
#include "tst_AppManager.moc"
