/*
 * Runs the full-screen check against a scripted screen service instead of a real desktop. A test
 * rewrites the recorded screens, the numbers of the full-screen ones and the window placements,
 * then starts a checker and either asks it directly or emits a change signal. The results are read
 * back as a yes or no for a window, as a map of entries per screen, or as an activation policy.
 * The fakes are members shared by the tests, so init puts them back to a known state before each
 * test function and data row.
 */
#include "Foundation/Settings/SettingsStore.h"
#include "App/FullChecker.h"
#include "App/Links/OrbelManagerLink.h"
#include "App/ScreenAuthority.h"
#include "RecordingScreenSpaces.h"
#include "TemporaryAppContext.h"

#include <QTest>

namespace {
class ShownPanel : public OrbelManagerLink
{
public:
    QObject *orbelBarWindow() const override { return window; }
    QObject *window = nullptr;
};

using Screen = ScreenSpaces::Screen;
// The second frame starts at x 1440, just past the first one's last column 1439, so a point
// belongs to at most one of the two.
const Screen left{1, QRect(0, 0, 1440, 900)};
const Screen right{2, QRect(1440, 0, 1920, 1080)};
} // namespace

class tst_FullChecker : public QObject
{
    Q_OBJECT
    TemporaryAppContext m_temporary;
    // Usable between init and cleanup only, since cleanup resets the object it comes from.
    AppContext *m_context = nullptr;
    RecordingScreenSpaces m_spaces;
    ShownPanel m_orbel;
    QObject m_panel;

private Q_SLOTS:
    void init()
    {
        m_context = &m_temporary.make();
        m_spaces.list = {left, right};
        m_spaces.full.clear();
        m_spaces.windows = {{&m_panel, 1}};
        m_spaces.reads = 0;
        m_orbel.window = &m_panel;
        // The link outlives a single test, so a shown state left at true would reach the next
        // checker.
        m_orbel.orbelBarShowed.send(false);
    }
    void cleanup() { m_temporary.reset(); }

    void switchedOffSideBarAnswersWithoutReading()
    {
        FullChecker checker(*m_context, m_spaces, m_orbel);
        checker.start();
        m_spaces.full = {1};
        m_context->updateSidebarEnabled(false);
        // Zeroed after the setting change, so reads made by start or by the change itself do not
        // count against the check.
        m_spaces.reads = 0;
        QVERIFY(checker.check(&m_panel));
        QCOMPARE(m_spaces.reads, 0);
        m_context->updateSidebarEnabled(true);
        // Same window and same full-screen list as before. The answer is now false, so the earlier
        // true came from the switch and not from the screens.
        QVERIFY(!checker.check(&m_panel));
    }

    void answerFollowsTheWindowsScreen_data()
    {
        QTest::addColumn<bool>("hasWindow");
        QTest::addColumn<quint32>("windowScreen");
        QTest::addColumn<bool>("ordinary");
        QTest::newRow("full-screen program on the window's screen") << true << 1u << false;
        QTest::newRow("full-screen program on another screen") << true << 2u << true;
        // Number 7 matches neither listed screen, and the expected answer is the ordinary one, as
        // it is for a null window.
        QTest::newRow("window on a screen that is not known") << true << 7u << true;
        QTest::newRow("no window") << false << 0u << true;
    }
    void answerFollowsTheWindowsScreen()
    {
        QFETCH(bool, hasWindow);
        QFETCH(quint32, windowScreen);
        QFETCH(bool, ordinary);
        FullChecker checker(*m_context, m_spaces, m_orbel);
        checker.start();
        // Set after start and without a signal: an answer kept from start, when no screen was
        // full, would fail the first row.
        m_spaces.full = {1};
        m_spaces.windows = {{&m_panel, windowScreen}};
        QCOMPARE(checker.check(hasWindow ? &m_panel : nullptr), ordinary);
    }

    void screensComingAndGoingKeepOneEntryEach()
    {
        m_spaces.list = {left, Screen{std::nullopt, QRect(0, 900, 800, 600)}};
        FullChecker checker(*m_context, m_spaces, m_orbel);
        checker.start();
        // A screen without a number gets no entry.
        QCOMPARE(checker.infos(), (QMap<QString, bool>{{"Auxiliary-1", true}}));

        m_spaces.list = {left, right};
        m_spaces.full = {2};
        Q_EMIT m_spaces.screensChanged();
        // Compared straight after the signal with no event loop turn, so the entries have to be
        // updated while the signal is being delivered.
        QCOMPARE(checker.infos(), (QMap<QString, bool>{{"Auxiliary-1", true}, {"Auxiliary-2", false}}));

        // One screen unplugged and another plugged in before the check: the count stays, the keys change.
        m_spaces.list = {left, Screen{3, right.frame}};
        Q_EMIT m_spaces.screensChanged();
        // Number 2 is still listed as full-screen, but its entry is gone, and the newcomer 3
        // starts as true.
        QCOMPARE(checker.infos(), (QMap<QString, bool>{{"Auxiliary-1", true}, {"Auxiliary-3", true}}));

        m_spaces.list = {Screen{3, right.frame}};
        Q_EMIT m_spaces.screensChanged();
        QCOMPARE(checker.infos().keys(), QStringList{"Auxiliary-3"});
        QVERIFY(checker.check(&m_panel)); // its screen is gone
    }

    void shownPanelOverAFullScreenProgramMakesAnAccessory()
    {
        FullChecker checker(*m_context, m_spaces, m_orbel);
        checker.start();
        m_spaces.full = {1};
        checker.refresh();
        QCOMPARE(checker.activationPolicy(), FullChecker::ActivationPolicy::regular); // side bar hidden

        m_orbel.orbelBarShowed.send(true);
        // Polled because a sent value may arrive on a later turn of the event loop.
        QTRY_COMPARE(checker.activationPolicy(), FullChecker::ActivationPolicy::accessory);
        m_orbel.orbelBarShowed.send(false);
        QTRY_COMPARE(checker.activationPolicy(), FullChecker::ActivationPolicy::regular);

        // The quick-ask panel counts while it is shown; its hide clears it.
        QObject quickAsk;
        m_spaces.windows.insert(&quickAsk, 1);
        // The side bar is hidden again by now, so an accessory policy below can only come from
        // this window.
        checker.setFastSmartWindow(&quickAsk);
        checker.refresh();
        QCOMPARE(checker.activationPolicy(), FullChecker::ActivationPolicy::accessory);
        QEvent hide(QEvent::Hide);
        // sendEvent delivers before it returns, so both comparisons can follow at once without
        // waiting.
        QCoreApplication::sendEvent(&quickAsk, &hide);
        QCOMPARE(checker.fastSmartWindow(), nullptr);
        QCOMPARE(checker.activationPolicy(), FullChecker::ActivationPolicy::regular);
    }

    void stackingChangesRefreshOnceSettled()
    {
        FullChecker checker(*m_context, m_spaces, m_orbel);
        checker.start();
        QCoreApplication::processEvents(); // the side bar's current state, delivered on the next turn
        // Taken after the pending delivery above, which could otherwise add a read of its own to
        // the count.
        const int before = m_spaces.reads;
        m_spaces.full = {1};
        for (int i = 0; i < 5; ++i)
            Q_EMIT m_spaces.windowsChanged();
        QCOMPARE(m_spaces.reads, before);
        QTRY_COMPARE(checker.infos().value(QStringLiteral("Auxiliary-1")), false);
        // Five signals add one read in total, not five: the burst is collected and handled
        // together.
        QCOMPARE(m_spaces.reads, before + 1);
    }

    void screenUnderTheMouse()
    {
        // x 1500 lies within 1440 to 3359, the columns of the second screen.
        m_spaces.cursor = QPoint(1500, 10);
        QCOMPARE(m_spaces.screenUnderMouse()->number, right.number);
        m_spaces.cursor = QPoint(-5, -5); // outside every screen: the primary one
        QCOMPARE(m_spaces.screenUnderMouse()->number, left.number);
        m_spaces.list.clear();
        QVERIFY(!m_spaces.screenUnderMouse());
    }

    void screenCapturePermissionIsAskedOnce()
    {
        SettingsStore &local = m_temporary.defaults().localStorage();
        // The first call answers false yet leaves the flag stored, and that makes the later call
        // answer true. This relies on init supplying fresh settings.
        QVERIFY(!checkScreenAuthorityOpened(local));
        QVERIFY(local.boolValue(QStringLiteral("screenAuthorityOpend")));
        QVERIFY(checkScreenAuthorityOpened(local));
    }
};

QTEST_GUILESS_MAIN(tst_FullChecker)
#include "tst_FullChecker.moc"
