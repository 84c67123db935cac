#include "ChatStoreFixture.h"
#include "ManualScheduler.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "QuickAskService.h"
#include "RecordingGlobalHotKeys.h"
#include "TemporaryAppContext.h"
#include "Views/QuickAsk/FastSmartSearchView.h"
#include "Views/QuickAsk/FastSmartSearchWindow.h"
#include "Views/QuickAsk/QtQuickAskDesktop.h"
#include "WebPage/Transcript/ResultModel.h"

#include <QApplication>
#include <QTest>

// The real panel, root and hot-key registration (offscreen, recording hot keys): the panel exists hidden
// from the start, a press alone shows nothing, the release does; refusals reach the reporter once.
class tst_QtQuickAskDesktop : public QObject
{
    Q_OBJECT

    // Answers to what the panel asks.
    QuickAskService m_service;

    struct Fixture
    {
        explicit Fixture(AINetwork::CompletionTransport transport)
        {
            store.user->setDefault(true);
            store.save();
            store.controller.start();
            AppContext &context = contexts.make();
            context.loginState.send(AppLoginState::deviceLogin);
            desktop.setContent([this] {
                return new FastSmartSearchView(*manager, store.view(),
                                               contexts.context().defaults().localStorage());
            });
            desktop.setProblemReporter([this](const QString &message) { reports.append(message); });
            manager = std::make_unique<FastSmartSearchManage>(FastSmartSearchManage::Environment{
                context, store.status, store.controller, desktop, scheduler, {}, std::move(transport)});
        }
        ~Fixture() { manager.reset(); }

        ScopedGlobalHotKeys hotKeys;
        ChatStoreFixture store;
        TemporaryAppContext contexts;
        ManualScheduler scheduler;
        QtQuickAskDesktop desktop{nullptr};
        std::unique_ptr<FastSmartSearchManage> manager;
        QStringList reports;
    };

    static HotKeyChord askChord() { return HotKeyChord::fromCombo(GlobalStatus::defaultAskShortcut()); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.start()); }
    // The answer page a question made goes before the application.
    void cleanupTestCase() { ResultModel::releasePage(); }
    void releaseShowsThePanel()
    {
        Fixture f(m_service.transport());
        f.manager->start();
        QTRY_VERIFY(FastSmartSearchWindow::find());
        KSKeyPanel *panel = FastSmartSearchWindow::find();
        QCOMPARE(panel, f.desktop.panel());
        QVERIFY(!panel->isVisible());
        QCOMPARE(panel->windowTitle(), QStringLiteral("Fast Search"));
        QCOMPARE(f.hotKeys.hotKeys.held(), QList<HotKeyChord>{askChord()});

        QVERIFY(f.hotKeys.hotKeys.press(askChord()));
        QVERIFY(!panel->isVisible());
        QVERIFY(f.hotKeys.hotKeys.release(askChord()));
        QVERIFY(panel->isVisible());
        QVERIFY(f.contexts.context().showStatueAskWindow.value());
        auto *root = panel->findChild<FastSmartSearchView *>();
        QVERIFY(root);
        QCOMPARE(root->user(), f.store.user);
        QCOMPARE(panel->width(), 660);

        QVERIFY(f.hotKeys.hotKeys.tap(askChord()));
        QVERIFY(!panel->isVisible());
        QVERIFY(!f.contexts.context().showStatueAskWindow.value());

        // Asked with a prompt: the small panel.
        f.manager->askWithPrompt(nullptr, QStringLiteral("text"), QRectF(100, 300, 200, 20));
        QVERIFY(panel->isVisible());
        QTRY_COMPARE(panel->width(), 516);
    }

    // The panel goes back where it was placed when the window manager places it too, also when that comes
    // long after the placement (a busy machine): until the panel's first paint, and a moment after it.
    void aLatePlacementByTheWindowManagerIsUndone()
    {
        Fixture f(m_service.transport());
        f.desktop.makePanel();
        KSKeyPanel *panel = f.desktop.panel();
        // Not painted yet, as a panel the busy window manager has still to map.
        panel->setUpdatesEnabled(false);
        f.desktop.showPanel(0);
        const QRectF frame(QPointF(200, 300), QSizeF(panel->size()));
        f.desktop.setPanelFrame(frame);
        const QPoint placed = panel->pos();
        QTest::qWait(700);
        // The window manager's placement, then the first paint and a second placement right after it.
        panel->move(0, 0);
        QTRY_COMPARE(panel->pos(), placed);
        panel->setUpdatesEnabled(true);
        panel->repaint();
        panel->move(10, 10);
        QTRY_COMPARE(panel->pos(), placed);

        // Once the moment after the first paint has gone, a move stays (the user dragged it).
        QTest::qWait(700);
        panel->move(20, 20);
        QTest::qWait(50);
        QCOMPARE(panel->pos(), QPoint(20, 20));
    }

    // Esc in the focused panel goes to the subject only; the arrows go on.
    void localMonitorSeesThePanelsKeys()
    {
        Fixture f(m_service.transport());
        f.manager->start();
        QList<quint32> keys;
        f.manager->keyDownSubject.subscribe(f.manager.get(), [&keys](quint32 key) { keys.append(key); });
        QVERIFY(f.hotKeys.hotKeys.tap(askChord()));
        KSKeyPanel *panel = f.desktop.panel();
        QVERIFY(QTest::qWaitForWindowActive(panel));
        // Esc last: on an empty question it closes the panel.
        QTest::keyClick(panel->windowHandle(), Qt::Key_Down);
        QTest::keyClick(panel->windowHandle(), Qt::Key_A);
        QTest::keyClick(panel->windowHandle(), Qt::Key_Escape);
        QCOMPARE(keys, (QList<quint32>{QuickAskDesktop::keyDownArrow, QuickAskDesktop::keyEscape}));
    }

    // A combination the system refuses is told (the shell tells each text once per run); a new one is tried
    // at once.
    void refusalsAreReported()
    {
        Fixture f(m_service.transport());
        f.hotKeys.hotKeys.refuse.append(askChord());
        f.manager->start();
        QVERIFY(!f.manager->hotKey());
        QVERIFY(!f.reports.isEmpty());
        QVERIFY(f.reports.first().contains(QStringLiteral("Ctrl+Alt+Space")));
        QCOMPARE(f.reports.count(f.reports.first()), f.reports.size());
        f.store.status.saveAskShortcut(KeyCombo::fromCodes({0x3B, 0x3A, 0x28})); // Ctrl+Alt+K
        QVERIFY(f.manager->hotKey());
        QCOMPARE(f.hotKeys.hotKeys.held().size(), 1);
    }
};

QTEST_MAIN(tst_QtQuickAskDesktop)
#include "tst_QtQuickAskDesktop.moc"
