/*
 * Drives ScreenAreaCapture through injected functions and a scheduler that moves only when a test
 * advances it, so no real window, permission or picture is involved. `Start` turns each injected
 * call into a line of `log`, and the tests compare that log as a whole, which checks the order of
 * the steps as well as their presence. A normal run hides the windows, waits `captureDelayMs`,
 * asks for the selection, and shows the windows again once the selection has answered. Failed and
 * refused runs also have to clear the prohibition, while a successful one leaves that to the
 * selection.
 */
#include "../Chat/ChatInputFixture.h"
#include "ManualScheduler.h"

#include "App/ScreenAuthority.h"
#include "Models/Capture/ScreenAreaCapture.h"

#include <QTest>

namespace {
// The start on an injected check, windows, capture and scheduler; every step it takes is written to `log`.
struct Start
{
    // The injected functions capture `this`, so a `Start` has to stay where it was built; copying
    // or moving it would leave them pointing at the old object. `settings` is captured by
    // reference and must outlive it.
    explicit Start(SettingsStore &settings)
    {
        ScreenAreaCapture::Surroundings surroundings;
        surroundings.preflight = [this] { return readable; };
        // The check runs on the store that the test passes in, so a test can read the remembered
        // attempt back from the same place.
        surroundings.askedBefore = [&settings] { return checkScreenAuthorityOpened(settings); };
        surroundings.showPermissionWindow = [this] { log.append(QStringLiteral("permission window")); };
        // The list is built at the moment of the call, so a window that a test reset before the
        // start is left out and never logged as hidden.
        surroundings.ownWindows = [this] {
            QList<QObject *> shown;
            for (QObject *window : {mainWindow.get(), sideBar.get()}) {
                if (window)
                    shown.append(window);
            }
            return shown;
        };
        surroundings.setShown = [this](QObject *window, bool shown) {
            log.append((shown ? QStringLiteral("show ") : QStringLiteral("hide ")) + window->objectName());
        };
        // The request is logged before it is answered, so whatever the answer sets off comes after
        // the "open" line. A null contact is logged as "nobody", which lets a test see that it was
        // passed through.
        surroundings.openSelection = [this](AIDataContact *contact, ContentInViewType place,
                                            std::function<void(bool)> opened) {
            log.append(QStringLiteral("open %1 %2")
                           .arg(contact ? QStringLiteral("partner") : QStringLiteral("nobody"),
                                place == ContentInViewType::orbel ? QStringLiteral("side bar")
                                                                  : QStringLiteral("main")));
            // With `answersLater` the callback is kept and the run stays open until the test calls
            // `answer`. Otherwise the answer arrives inside this very call, true if there is at
            // least one screen.
            if (answersLater)
                answer = std::move(opened);
            else
                opened(screens > 0);
        };
        surroundings.clearProhibition = [this] { log.append(QStringLiteral("clear")); };
        capture = std::make_unique<ScreenAreaCapture>(std::move(surroundings), scheduler);
    }

    // A plain QObject is enough because the log needs just the object name, and so the tests run
    // without a GUI application.
    static std::unique_ptr<QObject> window(const QString &name)
    {
        auto made = std::make_unique<QObject>();
        made->setObjectName(name);
        return made;
    }

    bool readable = true;
    // Just zero or more matters here: the answer is `screens > 0`, so 0 means that no picture
    // could be taken.
    int screens = 2;
    // The capture is taken later (a desktop's portal): `answer` ends it.
    bool answersLater = false;
    std::function<void(bool)> answer;
    std::unique_ptr<QObject> mainWindow = window(QStringLiteral("main"));
    std::unique_ptr<QObject> sideBar = window(QStringLiteral("side bar"));
    QStringList log;
    ManualScheduler scheduler;
    // Declared last, so it is destroyed first, while the scheduler, the windows and the log that
    // its functions use still exist.
    std::unique_ptr<ScreenAreaCapture> capture;
};
} // namespace

class tst_ScreenAreaCapture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. A new fixture brings a new
    // settings file, so a permission attempt remembered by one test can't change the outcome of
    // another.
    void init()
    {
        m_fixture = std::make_unique<ChatInputFixture>();
        m_bot = m_fixture->bot(QStringLiteral("GPT-4"), ChatInputFixture::Kind::gpt4Bot);
    }

    void ownWindowsAreHiddenForTheCaptureAndShownOverTheSelection_data()
    {
        QTest::addColumn<bool>("withMain");
        QTest::addColumn<bool>("withSideBar");
        QTest::addColumn<bool>("sideBarInput");
        QTest::addColumn<QStringList>("log");
        // The expected log holds the hides first, then one "open" line, then the shows. The test
        // relies on this order when it cuts the hides off the front.
        QTest::newRow("both") << true << true << true
                              << QStringList{QStringLiteral("hide main"), QStringLiteral("hide side bar"),
                                             QStringLiteral("open partner side bar"),
                                             QStringLiteral("show main"), QStringLiteral("show side bar")};
        QTest::newRow("main window only")
            << true << false << false
            << QStringList{QStringLiteral("hide main"), QStringLiteral("open partner main"),
                           QStringLiteral("show main")};
        QTest::newRow("neither") << false << false << false
                                 << QStringList{QStringLiteral("open partner main")};
    }
    void ownWindowsAreHiddenForTheCaptureAndShownOverTheSelection()
    {
        QFETCH(bool, withMain);
        QFETCH(bool, withSideBar);
        QFETCH(bool, sideBarInput);
        QFETCH(QStringList, log);
        Start start(m_fixture->defaults.localStorage());
        if (!withMain)
            start.mainWindow.reset();
        if (!withSideBar)
            start.sideBar.reset();
        start.capture->start(m_bot, sideBarInput);
        // The capture waits 0.1 s for the hidden windows to leave the screen.
        start.scheduler.advance(ScreenAreaCapture::captureDelayMs - 1);
        // The expected part is one "hide" line per existing window: with both windows `mid(0, 2)`
        // gives the two hides, with neither `mid(0, 0)` gives an empty list.
        QCOMPARE(start.log, log.mid(0, (withMain ? 1 : 0) + (withSideBar ? 1 : 0)));
        start.scheduler.advance(1);
        QCOMPARE(start.log, log);
        // The selection clears the prohibition when it ends, not the start.
        QVERIFY(!start.log.contains(QStringLiteral("clear")));
    }

    void aWindowGoneWhileWaitingIsNotShownAgain()
    {
        Start start(m_fixture->defaults.localStorage());
        start.capture->start(m_bot, false);
        // The window is destroyed between its hide and its show. The capture must notice this and
        // not keep a bare pointer, so "hide main" has no matching "show main" while the side bar
        // still comes back.
        start.mainWindow.reset();
        start.scheduler.advance(ScreenAreaCapture::captureDelayMs);
        QCOMPARE(start.log,
                 (QStringList{QStringLiteral("hide main"), QStringLiteral("hide side bar"),
                              QStringLiteral("open partner main"), QStringLiteral("show side bar")}));
    }

    void aSecondStartWhileWaitingIsIgnored()
    {
        Start start(m_fixture->defaults.localStorage());
        // Without windows the log holds nothing but "open" lines, so a second run would show up at
        // once.
        start.mainWindow.reset();
        start.sideBar.reset();
        start.capture->start(m_bot, false);
        // This start asks for the side bar, so the log also tells which of the two won: the first
        // one's "main" has to survive.
        start.capture->start(m_bot, true);
        start.scheduler.advance(ScreenAreaCapture::captureDelayMs);
        QCOMPARE(start.log, QStringList{QStringLiteral("open partner main")});
        // Once opened, a new start is taken again.
        start.capture->start(nullptr, true);
        start.scheduler.advance(ScreenAreaCapture::captureDelayMs);
        // A start without a partner is not refused here; the null contact reaches the selection.
        QCOMPARE(start.log.last(), QStringLiteral("open nobody side bar"));
    }

    void noCaptureOpensNothingShowsTheWindowsAndClearsTheProhibition()
    {
        Start start(m_fixture->defaults.localStorage());
        // Zero screens make `openSelection` answer false. The windows must come back as after a
        // success, and then the prohibition is cleared, since no selection exists that could do it
        // later.
        start.screens = 0;
        start.capture->start(m_bot, true);
        start.scheduler.advance(ScreenAreaCapture::captureDelayMs);
        QCOMPARE(start.log, (QStringList{QStringLiteral("hide main"), QStringLiteral("hide side bar"),
                                         QStringLiteral("open partner side bar"), QStringLiteral("show main"),
                                         QStringLiteral("show side bar"), QStringLiteral("clear")}));
        QVERIFY(!start.capture->isWaiting());
    }

    // A desktop's portal takes the picture later: the windows stay hidden and a new start is ignored until
    // it answers; no picture shows them again and clears the prohibition.
    void aCaptureTakenLaterKeepsTheWindowsHiddenUntilItIsTaken_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken") << true;
        QTest::newRow("not taken") << false;
    }
    void aCaptureTakenLaterKeepsTheWindowsHiddenUntilItIsTaken()
    {
        QFETCH(bool, taken);
        Start start(m_fixture->defaults.localStorage());
        start.answersLater = true;
        start.sideBar.reset();
        start.capture->start(m_bot, false);
        start.scheduler.advance(ScreenAreaCapture::captureDelayMs);
        // Nothing may follow the "open" line while the answer is outstanding, neither a "show" nor
        // a "clear".
        const QStringList asked{QStringLiteral("hide main"), QStringLiteral("open partner main")};
        QCOMPARE(start.log, asked);
        QVERIFY(start.capture->isWaiting());
        // The delay has passed but the run is still unanswered, so this start must be dropped too.
        // Advancing the scheduler again proves that it was not merely queued.
        start.capture->start(m_bot, true);
        start.scheduler.advance(ScreenAreaCapture::captureDelayMs);
        QCOMPARE(start.log, asked);

        start.answer(taken);
        QStringList ended = asked + QStringList{QStringLiteral("show main")};
        // A picture leaves the clearing to the selection; without one the run has to do it itself,
        // after showing the window.
        if (!taken)
            ended.append(QStringLiteral("clear"));
        QCOMPARE(start.log, ended);
        QVERIFY(!start.capture->isWaiting());
    }

    void withoutPermissionTheFirstAttemptOnlyRemembersItLaterOnesShowTheWindow()
    {
        SettingsStore &settings = m_fixture->defaults.localStorage();
        Start start(settings);
        start.readable = false;
        start.capture->start(m_bot, true);
        // Checked without advancing the scheduler: the refusal is immediate, and no "hide" line
        // appears because the permission is looked at before the windows are touched.
        QCOMPARE(start.log, QStringList{QStringLiteral("clear")});
        QVERIFY(settings.boolValue(SettingsKeys::screenAuthorityOpend));

        start.capture->start(m_bot, true);
        // Two refused starts in a row both take effect, which shows that a refusal doesn't leave
        // the capture waiting; otherwise the second would be ignored.
        start.capture->start(m_bot, false);
        // Passing the delay would bring out a capture scheduled in spite of the missing
        // permission.
        start.scheduler.advance(ScreenAreaCapture::captureDelayMs);
        QCOMPARE(start.log, (QStringList{QStringLiteral("clear"), QStringLiteral("permission window"),
                                         QStringLiteral("clear"), QStringLiteral("permission window"),
                                         QStringLiteral("clear")}));
    }

private:
    std::unique_ptr<ChatInputFixture> m_fixture;
    // Made in the store of `m_fixture`, so it is replaced together with the fixture in `init` and
    // must not be kept across tests.
    AIDataChatPeople *m_bot = nullptr;
};

QTEST_GUILESS_MAIN(tst_ScreenAreaCapture)
#include "tst_ScreenAreaCapture.moc"
