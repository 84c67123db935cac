#include "../HomeFixture.h"
#include "X11Properties.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Shell/DesktopIdentity.h"
#include "Views/Home/KSAppHomeWindow.h"
#include "Views/Home/MainWindowManager.h"
#include "WebPage/PageAddress.h"
#include "WebPage/WebModel.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>

namespace {
// Where `window` stands in the window manager's stacking order (bottom first), or -1.
int stackingIndex(QWidget *window)
{
    const QList<uint32_t> stacking = X11Properties::property(0, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    return stacking.indexOf(uint32_t(window->winId()));
}
} // namespace

// The main window under a real window manager: the guides' gate, one window for the whole run, the reopen
// flag, and the frame across a restart.
class tst_MainWindowManager : public QObject
{
    Q_OBJECT

    HomeFixture home;
    std::unique_ptr<SettingsStore> settings;
    int guides = 0;
    int whatsNew = 0;

    std::unique_ptr<MainWindowManager> manager(WebModel *chatPage = nullptr, int chatPageWaitMs = 1000)
    {
        MainWindowManager::Environment environment;
        environment.chatPage = chatPage;
        environment.chatPageWaitMs = chatPageWaitMs;
        environment.settings = settings.get();
        environment.store = home.store.get();
        environment.chatActions = home.actions.get();
        environment.dispatch = &home.dispatch;
        environment.showNewUserGuideWindow = [this] { ++guides; };
        environment.showWhatsNewGuideWindow = [this] { ++whatsNew; };
        return std::make_unique<MainWindowManager>(std::move(environment));
    }

    // Shows the main window as the login state does (not from the reopen path).
    static KSAppHomeWindow *open(MainWindowManager &windows)
    {
        bool fromDock = false;
        windows.showMainWindow(fromDock);
        return windows.mainWindow();
    }

    void guidesSeen()
    {
        settings->setValue(SettingsKeys::guideViewKey, true);
        settings->setValue(SettingsKeys::whatsNewViewKey, true);
    }

    // An ordinary window with the focus, as another program's would have.
    static void activate(QWidget &other)
    {
        other.setGeometry(60, 60, 300, 200);
        other.show();
        other.raise();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.start());
        home.user();
    }

    void init()
    {
        settings = std::make_unique<SettingsStore>(
            home.dir.filePath(QStringLiteral("settings-%1.conf").arg(QTest::currentTestFunction())));
        guides = whatsNew = 0;
    }

    void guideGate_data()
    {
        QTest::addColumn<bool>("guideDone");
        QTest::addColumn<bool>("whatsNewSeen");
        QTest::addColumn<int>("guideShown");
        QTest::addColumn<int>("whatsNewShown");
        QTest::addColumn<bool>("window");
        QTest::newRow("new user: only the guide") << false << false << 1 << 0 << false;
        QTest::newRow("what's new unseen: both") << true << false << 0 << 1 << true;
        QTest::newRow("both seen: the window") << true << true << 0 << 0 << true;
    }

    void guideGate()
    {
        QFETCH(bool, guideDone);
        QFETCH(bool, whatsNewSeen);
        QFETCH(int, guideShown);
        QFETCH(int, whatsNewShown);
        QFETCH(bool, window);
        settings->setValue(SettingsKeys::guideViewKey, guideDone);
        settings->setValue(SettingsKeys::whatsNewViewKey, whatsNewSeen);
        auto windows = manager();
        bool fromDock = false;
        windows->showMainWindow(fromDock);
        QCOMPARE(guides, guideShown);
        QCOMPARE(whatsNew, whatsNewShown);
        QCOMPARE(MainWindowManager::findMainWindow() != nullptr, window);
        if (window) {
            QCOMPARE(MainWindowManager::findMainWindow(), windows->mainWindow());
            QCOMPARE(windows->mainWindow()->windowTitle(), QStringLiteral("Orbel"));
            QVERIFY(QTest::qWaitForWindowActive(windows->mainWindow()));
        }
    }

    // The first window waits for the chat page loading ahead of it: until the page says it is ready, its
    // load fails, or the wait's cap. Asked again meanwhile, one window still comes.
    void theFirstWindowWaitsForTheChatPage_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<bool>("pageReady");
        QTest::newRow("the page says it is ready") << PageAddress::pageUrl() << 60000 << true;
        QTest::newRow("a load that fails")
            << PageAddress::pageUrl().resolved(QUrl(QStringLiteral("missing.html"))) << 60000 << false;
        QTest::newRow("the cap") << PageAddress::pageUrl() << 1 << false;
    }

    void theFirstWindowWaitsForTheChatPage()
    {
        QFETCH(QUrl, url);
        QFETCH(int, waitMs);
        QFETCH(bool, pageReady);
        guidesSeen();
        WebModel page;
        auto windows = manager(&page, waitMs);
        page.load(url);
        QVERIFY(!open(*windows));
        QVERIFY(!open(*windows));
        QTRY_VERIFY_WITH_TIMEOUT(windows->mainWindow(), 15000);
        QCOMPARE(page.isPageReady(), pageReady);
        QTest::qWait(50);
        const QWidgetList tops = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(tops.cbegin(), tops.cend(),
                               [](QWidget *w) { return qobject_cast<KSAppHomeWindow *>(w) != nullptr; }),
                 1);
        // Once there, the window is brought forward at once.
        QCOMPARE(open(*windows), windows->mainWindow());
    }

    // The window carries the program's icon in the sizes drawn for it, for task lists and the switcher.
    void carriesTheProgramIcon()
    {
        DesktopIdentity::apply();
        guidesSeen();
        auto windows = manager();
        KSAppHomeWindow *window = open(*windows);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // _NET_WM_ICON: width, height, then width × height pixels, for each size.
        const QList<uint32_t> icon = X11Properties::property(xcb_window_t(window->winId()), "_NET_WM_ICON",
                                                             XCB_ATOM_CARDINAL, 1u << 20);
        QList<uint32_t> sizes;
        for (qsizetype at = 0; at + 1 < icon.size(); at += 2 + qsizetype(icon.at(at)) * icon.at(at + 1)) {
            const uint32_t size = icon.at(at);
            QCOMPARE(icon.at(at + 1), size);
            sizes.append(size);
            // The drawing, not an empty image: most pixels are opaque.
            const QList<uint32_t> pixels = icon.mid(at + 2, qsizetype(size) * size);
            QVERIFY(std::count_if(pixels.begin(), pixels.end(), [](uint32_t argb) { return argb >> 24 == 0xff; }) >
                    pixels.size() / 2);
        }
        QVERIFY2(sizes.contains(48) && sizes.contains(128) && sizes.contains(256),
                 qPrintable(QStringLiteral("%1 sizes").arg(sizes.size())));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("orbel"));
    }

    // Closing only hides the window; the next show brings the same one back, and it is still found.
    void closedThenShownIsTheSameWindow()
    {
        guidesSeen();
        auto windows = manager();
        bool fromDock = false;
        windows->showMainWindow(fromDock);
        QPointer<KSAppHomeWindow> first = windows->mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(first));
        QVERIFY(!first->close());
        QVERIFY(first && !first->isVisible());
        QCOMPARE(MainWindowManager::findMainWindow(), first.data());
        windows->showMainWindow(fromDock);
        QCOMPARE(windows->mainWindow(), first.data());
        QVERIFY(first->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(first));
        int found = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            found += window->objectName().contains(QStringLiteral("KSAppHomeView")) ? 1 : 0;
        QCOMPARE(found, 1);
    }

    // With the reopen flag, a visible window keeps its place under another window; the flag is cleared.
    // A minimized one comes back all the same, and without the flag the window comes to the front.
    void reopenFlag()
    {
        guidesSeen();
        auto windows = manager();
        bool fromDock = false;
        windows->showMainWindow(fromDock);
        KSAppHomeWindow *window = windows->mainWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget other;
        activate(other);
        QTRY_VERIFY(stackingIndex(&other) > stackingIndex(window));

        fromDock = true;
        windows->showMainWindow(fromDock);
        QVERIFY(!fromDock);
        QTest::qWait(200); // give the window manager the time to restack, were it asked to
        QVERIFY(stackingIndex(&other) > stackingIndex(window));
        QCOMPARE(QApplication::activeWindow(), &other);

        windows->showMainWindow(fromDock);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_VERIFY(stackingIndex(window) > stackingIndex(&other));

        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        fromDock = true;
        windows->showMainWindow(fromDock);
        QVERIFY(!fromDock);
        QTRY_VERIFY(!window->isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // 1086 by 700 in the middle of the pointer's screen at first; the frame the user left after a restart;
    // a saved frame that cannot be read gives the default size in the middle of the screen at the origin.
    void frames()
    {
        guidesSeen();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCursor::setPos(screen.center());
        {
            auto windows = manager();
            KSAppHomeWindow *window = open(*windows);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCOMPARE(window->size(), QSize(1086, 700));
            QVERIFY2(qAbs(window->frameGeometry().center().x() - screen.center().x()) <= 2 &&
                         qAbs(window->frameGeometry().center().y() - screen.center().y()) <= 16,
                     qPrintable(QStringLiteral("%1,%2")
                                    .arg(window->frameGeometry().center().x())
                                    .arg(window->frameGeometry().center().y())));
            QCOMPARE(window->minimumSize(), QSize(896, 600));
            window->setGeometry(QRect(QPoint(90, 80), QSize(960, 640)));
            QTRY_COMPARE(window->geometry(), QRect(QPoint(90, 80), QSize(960, 640)));
        } // the program ends

        {
            auto windows = manager();
            KSAppHomeWindow *window = open(*windows);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QTRY_COMPARE(window->geometry(), QRect(QPoint(90, 80), QSize(960, 640)));
        }

        settings->setValue(QStringLiteral("windowFrame/KSAppHomeView"), QStringLiteral("bm90IGEgZnJhbWU="));
        QCursor::setPos(screen.topLeft() + QPoint(5, 5));
        auto windows = manager();
        KSAppHomeWindow *window = open(*windows);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->size(), QSize(1086, 700));
        QVERIFY(qAbs(window->frameGeometry().center().x() - screen.center().x()) <= 2);
    }
};

QTEST_MAIN(tst_MainWindowManager)
#include "tst_MainWindowManager.moc"
