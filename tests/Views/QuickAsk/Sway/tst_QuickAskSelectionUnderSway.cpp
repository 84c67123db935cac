/*
 * Checks on a real Wayland compositor that text selected in another program lands in the quick-ask
 * panel's search. A wl-copy process plays the other program, a tapped hot key makes the manager
 * show the real panel, and the text is expected once the panel has the keyboard. wl-paste then
 * reads the clipboard and the selection from outside. Without Wayland or the helper tools the
 * whole program is skipped.
 */
#include "ChatStoreFixture.h"
#include "ManualScheduler.h"
#include "QuickAskService.h"
#include "RecordingGlobalHotKeys.h"
#include "ScreenshotLooks.h"
#include "TemporaryAppContext.h"

#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Views/QuickAsk/FastSmartSearchView.h"
#include "Views/QuickAsk/FastSmartSearchWindow.h"
#include "Views/QuickAsk/QtQuickAskDesktop.h"
#include "WebPage/Transcript/ResultModel.h"
#include "Widgets/Windows/KSKeyPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {
// The upper limit for waits on the compositor, such as keyboard focus and the arrival of a
// selection; a wait ends as soon as its condition holds.
constexpr int kWaitMs = 10000;

// Another Wayland client's selection: wl-copy serves it until it is ended.
struct OtherClientSelection
{
    explicit OtherClientSelection(const QString &text, bool primary = true)
    {
        // Kept in the foreground, wl-copy stays the process started here, so ending it ends the
        // offer. By default it forks into the background, out of reach of the destructor.
        QStringList arguments{QStringLiteral("--foreground")};
        if (primary)
            arguments.append(QStringLiteral("--primary"));
        arguments.append(text);
        process.start(QStringLiteral("wl-copy"), arguments);
        process.waitForStarted();
        QTest::qWait(300); // offered
    }
    ~OtherClientSelection()
    {
        process.terminate();
        process.waitForFinished(2000);
    }
    QProcess process;
};

// Asks from a separate client, so the answer is what the compositor holds and not what this
// program's QClipboard believes. Without --no-newline, wl-paste could add a line break and the
// comparison would fail.
QString pasted(bool primary)
{
    QProcess paste;
    paste.start(QStringLiteral("wl-paste"),
                primary ? QStringList{QStringLiteral("--primary"), QStringLiteral("--no-newline")}
                        : QStringList{QStringLiteral("--no-newline")});
    paste.waitForFinished(3000);
    return QString::fromUtf8(paste.readAllStandardOutput());
}
} // namespace

// The quick-ask key on a Wayland session, under sway: the panel, once it has the keyboard, gets the
// selection another program made, once; the clipboard is never touched.
class tst_QuickAskSelectionUnderSway : public QObject
{
    Q_OBJECT

    QuickAskService m_service;
    // The seat's keyboard while the test runs (a virtual one: the headless seat has none of its own).
    QProcess m_keyboard;

    struct Fixture
    {
        explicit Fixture(AINetwork::CompletionTransport transport)
        {
            store.user->setDefault(true);
            store.save();
            store.controller.start();
            AppContext &context = contexts.make();
            context.loginState.send(AppLoginState::deviceLogin);
            // The view dereferences `manager`, which is assigned only below, so the content must
            // not be built before that; start() comes last for the same reason.
            desktop.setContent([this] {
                return new FastSmartSearchView(*manager, store.view(), contexts.context().defaults().localStorage());
            });
            manager = std::make_unique<FastSmartSearchManage>(FastSmartSearchManage::Environment{
                context, store.status, store.controller, desktop, scheduler, {}, std::move(transport)});
            manager->start();
        }
        ~Fixture() { manager.reset(); }

        // The quick-ask key; true once the panel has the keyboard.
        bool press()
        {
            // The first tap opens the panel and a tap while it is open closes it, so press() is
            // meant for a closed panel.
            hotKeys.hotKeys.tap(HotKeyChord::fromCombo(GlobalStatus::defaultAskShortcut()));
            return QTest::qWaitFor([this] { return desktop.panelIsKey(); }, kWaitMs);
        }

        // Declared first, so it exists before the desktop and the manager are built and outlives
        // both.
        ScopedGlobalHotKeys hotKeys;
        ChatStoreFixture store;
        TemporaryAppContext contexts;
        ManualScheduler scheduler;
        QtQuickAskDesktop desktop{nullptr};
        std::unique_ptr<FastSmartSearchManage> manager;
    };

private Q_SLOTS:
    void initTestCase()
    {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            QSKIP("not under a Wayland compositor (tests/sway-session)");
        if (QStandardPaths::findExecutable(QStringLiteral("wl-copy")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("wtype")).isEmpty())
            QSKIP("wl-clipboard and wtype are needed (scripts/bootstrap)");
        QVERIFY(m_service.start());
        // wtype sleeps for 600000 ms, ten minutes, before it presses and releases Shift, and its
        // virtual keyboard exists as long as it runs. Without a keyboard on the seat the panel
        // could never get the focus.
        m_keyboard.start(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("600000"),
                                                   QStringLiteral("-M"), QStringLiteral("shift"),
                                                   QStringLiteral("-m"), QStringLiteral("shift")});
        QVERIFY(m_keyboard.waitForStarted());
        QTest::qWait(300);
        // The compositor must offer the primary selection to Qt, or every test below would wait in
        // vain.
        QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    }
    void cleanupTestCase()
    {
        // The process would otherwise sleep on for the rest of its ten minutes.
        m_keyboard.kill();
        m_keyboard.waitForFinished();
        ResultModel::releasePage();
    }

    void theSelectionReachesTheFocusedPanelOnce()
    {
        // Goes to the ordinary clipboard and is served until the test ends, so the last checks can
        // tell whether the panel replaced it.
        OtherClientSelection clipboard(QStringLiteral("copied before"), false);
        Fixture f(m_service.transport());
        {
            OtherClientSelection selection(QStringLiteral("Selected in another program"));
            QVERIFY(f.press());
            QTRY_COMPARE_WITH_TIMEOUT(f.manager->search(), QStringLiteral("Selected in another program"), kWaitMs);
            // The text is only filled in: the panel stays on its search page and asks nothing by
            // itself.
            QCOMPARE(f.manager->pageType(), FastSmartSearchManage::PageType::search);

            // Removed, closed and opened again on the same selection: not handed again.
            f.manager->setSearch(QString());
            f.hotKeys.hotKeys.tap(HotKeyChord::fromCombo(GlobalStatus::defaultAskShortcut()));
            QTRY_VERIFY(!f.desktop.panelVisible());
            QVERIFY(f.press());
            // That nothing arrives cannot be polled for, so the test gives a second delivery half
            // a second to show up.
            QTest::qWait(500);
            QCOMPARE(f.manager->search(), QString());
        }
        // A new selection is, at the next press.
        OtherClientSelection newer(QStringLiteral("A newer selection"));
        f.hotKeys.hotKeys.tap(HotKeyChord::fromCombo(GlobalStatus::defaultAskShortcut()));
        QTRY_VERIFY(!f.desktop.panelVisible());
        QVERIFY(f.press());
        QTRY_COMPARE_WITH_TIMEOUT(f.manager->search(), QStringLiteral("A newer selection"), kWaitMs);
        // Nothing was copied: the clipboard and the selection are the other program's still.
        QCOMPARE(pasted(false), QStringLiteral("copied before"));
        // The panel took the text without becoming the owner of the selection, or wl-copy would
        // have lost it.
        QCOMPARE(pasted(true), QStringLiteral("A newer selection"));
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            Fixture f(m_service.transport());
            // Selected before the key is pressed, as a user would do it, so the picture shows the
            // panel with the text already in its field.
            OtherClientSelection selection(QStringLiteral("The quarterly figures rose by 4 % in the north"));
            QVERIFY(f.press());
            QTRY_VERIFY_WITH_TIMEOUT(!f.manager->search().isEmpty(), kWaitMs);
            QTest::qWait(700); // the field's focus and the list have settled
            QVERIFY(f.desktop.panel()->grab().save(dir.filePath(QStringLiteral("quickask-selection-%1.png").arg(look))));
        });
    }
};

// Creates the application before any test runs, which is what lets initTestCase ask for the
// platform's name.
QTEST_MAIN(tst_QuickAskSelectionUnderSway)
#include "tst_QuickAskSelectionUnderSway.moc"
