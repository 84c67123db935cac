/*
 * Runs KSCommentOnStar against a settings file in a temporary folder and two kinds of test time,
 * then checks which review pages were shown or opened, what was logged and how the stored counters
 * changed. m_now supplies the wall clock from which the days since the last run are measured,
 * while m_clock fires delayed work only when advanced. The hooks and an analytics observer write
 * into lists that init() empties, and the tests compare those lists after a run, a check or a
 * start.
 */
#include "Foundation/Clock.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/SettingsStore.h"
#include "ManualScheduler.h"
#include "Models/Settings/KSCommentOnStar.h"

#include <QTemporaryDir>
#include <QTest>

// The rating prompt on a stepped clock: what runs, what is shown or opened, what is logged and counted.
class tst_RatingPrompt : public QObject
{
    Q_OBJECT
    static constexpr double start = 1'800'000'000; // seconds since 1970

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;
    ManualScheduler m_clock;
    std::unique_ptr<KSCommentOnStar> m_rating;
    double m_now = start;
    bool m_signInOpen = false;
    QList<QUrl> m_cards;
    QList<QUrl> m_opened;
    QStringList m_events;
    int m_observer = 0;

    // Writes the state left by count earlier runs, the last one daysSinceLast before m_now.
    // Fractions work, so 4.99 lies just under a limit of 5 days.
    void setCounters(int count, double daysSinceLast)
    {
        m_store->setValue(KSCommentOnStar::alreadyShownCountKey, count);
        m_store->setValue(KSCommentOnStar::alreadyShownDateKey, m_now - daysSinceLast * KSCommentOnStar::day);
    }
    int count() const { return m_store->intValue(KSCommentOnStar::alreadyShownCountKey); }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(); // each test starts from no settings
        m_store = std::make_unique<SettingsStore>(m_dir->filePath(QStringLiteral("standard.conf")));
        m_store->setValue(KSCommentOnStar::reviewPageKey, QStringLiteral("https://example.org/review"));
        m_now = start;
        // m_now is in seconds and the clock source returns milliseconds: 1'800'000'000 becomes
        // 1'800'000'000'000.
        Clock::setSource([this] { return qint64(m_now * 1000); });
        m_clock = ManualScheduler();
        m_signInOpen = false;
        m_cards.clear();
        m_opened.clear();
        m_events.clear();
        // The hooks are filled by position: sign-in state, show card, open page. The last two take
        // the same argument, so swapping them would still compile.
        m_rating = std::make_unique<KSCommentOnStar>(
            *m_store,
            KSCommentOnStar::Hooks{[this] { return m_signInOpen; }, [this](const QUrl &page) { m_cards.append(page); },
                                   [this](const QUrl &page) { m_opened.append(page); }},
            m_clock);
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                // Each event becomes one line, such as "Setting_menu_rateus alert=false". The map
                // is walked in key order, which keeps the text stable, and an event without
                // parameters leaves just its name.
                QString entry = name;
                const QVariantMap map = parameters.value_or(QVariantMap());
                for (auto it = map.cbegin(); it != map.cend(); ++it)
                    entry += QLatin1Char(' ') + it.key() + QLatin1Char('=') + it.value().toString();
                m_events.append(entry);
            });
    }
    void cleanup()
    {
        // The observer and the clock source capture this and are held outside the test object, so
        // both are taken back here. The rating object goes before the store it was given.
        AnalyticsSink::instance().removeObserver(m_observer);
        m_rating.reset();
        m_store.reset();
        Clock::setSource({});
    }

    // The automatic check after a sent message: whether a run happens.
    void checkRunsWhenDue_data()
    {
        QTest::addColumn<int>("shownCount");
        QTest::addColumn<double>("days");
        QTest::addColumn<bool>("runs");
        // The wait grows with the count: none at 0, 5 days at 1, 10 days at 2 and 3. A limit
        // counts as reached on the exact value, so 5.0 runs and 4.99 does not.
        QTest::newRow("count 0") << 0 << 0.5 << true;
        QTest::newRow("count 1, under 5 days") << 1 << 4.99 << false;
        QTest::newRow("count 1, 5 days") << 1 << 5.0 << true;
        QTest::newRow("count 2, 5 days") << 2 << 5.0 << false;
        QTest::newRow("count 2, under 10 days") << 2 << 9.99 << false;
        QTest::newRow("count 2, 10 days") << 2 << 10.0 << true;
        QTest::newRow("count 3, under 10 days") << 3 << 9.99 << false;
        QTest::newRow("count 3, 10 days") << 3 << 10.0 << true;
    }
    void checkRunsWhenDue()
    {
        QFETCH(int, shownCount);
        QFETCH(double, days);
        QFETCH(bool, runs);
        setCounters(shownCount, days);
        m_rating->checkRatingPrompt(false);
        QCOMPARE(count(), runs ? shownCount + 1 : shownCount);
        QCOMPARE(m_events.contains(QStringLiteral("Setting_menu_rateus alert=false")), runs);
        if (runs)
            QCOMPARE(m_store->doubleValue(KSCommentOnStar::alreadyShownDateKey), m_now);
    }

    // One run: the request card while it is due; otherwise "Rate us" opens the review page.
    void runShowsTheRequestOrThePage_data()
    {
        QTest::addColumn<int>("shownCount");
        QTest::addColumn<double>("days");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<bool>("card");
        QTest::addColumn<bool>("page");
        // The card appears at counts 0 to 2, and at 2 the last run must be at least 3 days back.
        // Otherwise alert decides between opening the page and showing nothing. The 5 day wait of
        // the automatic check does not apply here: count 1 at 3 days still gets its card.
        QTest::newRow("count 0") << 0 << 0.0 << false << true << false;
        QTest::newRow("count 1, 3 days") << 1 << 3.0 << false << true << false;
        QTest::newRow("count 2, 3 days, Rate us") << 2 << 3.0 << true << true << false;
        QTest::newRow("count 2, under 3 days") << 2 << 2.99 << false << false << false;
        QTest::newRow("count 2, under 3 days, Rate us") << 2 << 2.99 << true << false << true;
        QTest::newRow("count 3, Rate us") << 3 << 30.0 << true << false << true;
    }
    void runShowsTheRequestOrThePage()
    {
        QFETCH(int, shownCount);
        QFETCH(double, days);
        QFETCH(bool, alert);
        QFETCH(bool, card);
        QFETCH(bool, page);
        setCounters(shownCount, days);
        m_rating->showRatingPrompt(alert);
        const QUrl review(QStringLiteral("https://example.org/review"));
        QCOMPARE(m_cards, card ? QList<QUrl>{review} : QList<QUrl>{});
        QCOMPARE(m_opened, page ? QList<QUrl>{review} : QList<QUrl>{});
        QStringList expected{QStringLiteral("Setting_menu_rateus alert=%1").arg(alert ? "true" : "false")};
        // index is the count before this run, while the stored count has grown by 1 in every row,
        // whether something was shown or not.
        if (card)
            expected.append(QStringLiteral("Setting_menu_rateus_sent index=%1").arg(shownCount));
        if (page)
            expected.append(QStringLiteral("Setting_menu_review"));
        QCOMPARE(m_events, expected);
        QCOMPARE(count(), shownCount + 1);
    }

    void nothingWhileTheSignInWindowIsOpen()
    {
        m_signInOpen = true;
        m_rating->showRatingPrompt(true);
        QVERIFY(m_cards.isEmpty());
        QVERIFY(m_events.isEmpty());
        QCOMPARE(count(), 0);
        QVERIFY(!m_store->value(KSCommentOnStar::alreadyShownDateKey).isValid());
    }

    // No review page configured (or one that is not https): there is no prompt: "Rate us" is not offered, and a
    // run, asked for or automatic, shows, counts and logs nothing.
    void withoutAPageThereIsNoPrompt_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("none") << QString();
        QTest::newRow("http") << QStringLiteral("http://example.org/review");
        QTest::newRow("other scheme") << QStringLiteral("itms-apps://example.org/review");
    }
    void withoutAPageThereIsNoPrompt()
    {
        QFETCH(QString, page);
        // init() stored an https page, so a prompt exists at first. The same object then sees the
        // changed key, so the page is not fixed at construction.
        QVERIFY(m_rating->hasRatingPrompt());
        m_store->setValue(KSCommentOnStar::reviewPageKey, page);
        QVERIFY(!m_rating->hasRatingPrompt());
        m_rating->showRatingPrompt(true);
        m_rating->checkRatingPrompt(false);
        // The runs above, at count 0, would lead to the card, and count 5 with alert to the page,
        // so both ways are tried without a usable address.
        setCounters(5, 1);
        m_rating->showRatingPrompt(true);
        QVERIFY(m_cards.isEmpty());
        QVERIFY(m_opened.isEmpty());
        QVERIFY2(m_events.isEmpty(), qPrintable(m_events.join(QLatin1String(", "))));
        QCOMPARE(count(), 5);
    }

    // A run whose card or page has nowhere to show logs nothing as sent or opened.
    void nothingShownIsLoggedAsSent()
    {
        // Without hooks, the first run, at count 0, has no card to show and the second, at count
        // 5, no page to open. Each logs its run but neither the sent nor the review event.
        KSCommentOnStar bare(*m_store, {}, m_clock);
        bare.showRatingPrompt(true);
        setCounters(5, 1);
        bare.showRatingPrompt(true);
        QCOMPARE(m_events, QStringList({QStringLiteral("Setting_menu_rateus alert=true"),
                                        QStringLiteral("Setting_menu_rateus alert=true")}));
    }

    void startRunsOnceAfterTheFirst()
    {
        m_rating->init();
        QCOMPARE(m_store->doubleValue(KSCommentOnStar::firstTimeKey), start);
        // Far beyond the start delay, so the first start is seen to run nothing; it only stores
        // the first time.
        m_clock.advance(10'000);
        QVERIFY(m_events.isEmpty());
        QCOMPARE(count(), 0);

        // A later start with no run so far: one run, 2 s after the start.
        m_now += 3600;
        m_rating->init();
        m_clock.advance(KSCommentOnStar::startDelayMs - 1);
        QVERIFY(m_cards.isEmpty());
        m_clock.advance(1);
        QCOMPARE(m_cards.size(), 1);
        QCOMPARE(count(), 1);
        QCOMPARE(m_store->doubleValue(KSCommentOnStar::firstTimeKey), start);

        // Once a run has happened, starts run nothing.
        m_rating->init();
        m_clock.advance(10'000);
        QCOMPARE(m_cards.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_RatingPrompt)
#include "tst_RatingPrompt.moc"
