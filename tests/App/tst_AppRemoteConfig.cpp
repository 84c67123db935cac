/*
 * Tests how AppRemoteConfig turns a service reply into an upgrade prompt, stored settings and the
 * next fetch. Some tests hand a ResultModel straight to applyReply(); others let the object fetch
 * from a fake service process. Effects are read from the published values, from the Recorder
 * behind the hooks, from the settings files and from the analytics events. Time is under the
 * tests' control: the clock is fixed and scheduled work is recorded or stepped by hand, so hours
 * of retries run without waiting. init() resets all of this before each test, while the fake
 * process and the analytics observer last for the whole run.
 */
#include "App/RemoteConfig/AppRemoteConfig.h"
#include "App/RemoteConfig/VersionNumber.h"
#include "FakeServiceProcess.h"
#include "Foundation/Clock.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Service/Pipeline/ReplyTextBounds.h"
#include "Service/PublicConfigure.h"
#include "VersionReplies.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using UpgradMenu = AppRemoteConfig::UpgradMenu;
using AINetwork::AppConfig::ResultModel;

namespace {
// In seconds, as the stored dismissal time is; the clock source multiplies it by 1000 because it
// answers in milliseconds.
constexpr double now = 1800000000.0;

// What the configuration did to the rest of the program, and the work it scheduled.
struct Recorder
{
    // A list instead of a last value, so a test can tell "not called" from "called with false".
    QList<bool> hasNewVersion;
    QList<bool> supportWebapi;
    int prompts = 0;
    int mainWindowClosed = 0;
    int openaiHandedOver = 0;
    QList<int> scheduled; // delays, in the order asked

    AppRemoteConfig::Hooks hooks()
    {
        AppRemoteConfig::Hooks hooks;
        // The lambdas hold this recorder's address, so it must outlive the configuration. init()
        // assigns a new value into m_seen and leaves the object where it is.
        hooks.setHasNewVersion = [this](bool found) { hasNewVersion << found; };
        hooks.setSupportWebapi = [this](bool on) { supportWebapi << on; };
        hooks.showPrompt = [this] { ++prompts; };
        hooks.closeMainWindow = [this] { ++mainWindowClosed; };
        hooks.handOverOpenai = [this](const ResultModel::Openai &) { ++openaiHandedOver; };
        return hooks;
    }
    AppRemoteConfig::Schedule schedule()
    {
        // The work is dropped and only the delay kept, so no retry or hourly fetch starts by
        // itself; a test calls updateAppConfig() instead.
        return [this](int delayMs, QObject *, std::function<void()>) { scheduled << delayMs; };
    }
};
} // namespace

class tst_AppRemoteConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaultHelper> m_defaults;
    Recorder m_seen;
    FakeServiceProcess m_fake; // one for the run: the service address is read once per process
    QStringList m_events;
    // The number addObserver() returned, needed to remove the observer after the last test.
    int m_observer = -1;

    std::unique_ptr<AppRemoteConfig> make(const QString &version = QStringLiteral("1.2.3"))
    {
        // The configuration works on *m_defaults, so it must be gone before init() replaces the
        // helper; the tests keep it local for that reason.
        return std::make_unique<AppRemoteConfig>(
            *m_defaults, [version] { return version; }, m_seen.hooks(), m_seen.schedule());
    }
    SettingsStore &local() { return m_defaults->localStorage(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        // Set before the first request, since a later change would go unnoticed.
        qputenv("ORBEL_SERVICE_URL", m_fake.baseUrl().toString().toUtf8());
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                // Events are flattened to name plus compact JSON, for example
                // Upgrade_show{"from":"config"}, so that one string compare covers both. Missing
                // parameters become an empty object.
                if (name.startsWith(QLatin1String("Upgrade_")))
                    m_events << name + QString::fromUtf8(
                                           QJsonDocument::fromVariant(parameters.value_or(QVariantMap()))
                                               .toJson(QJsonDocument::Compact));
            });
    }
    void cleanupTestCase() { AnalyticsSink::instance().removeObserver(m_observer); }

    void init()
    {
        m_defaults.reset(); // writes its file: remove it after
        QFile::remove(m_dir.filePath(QStringLiteral("local.conf")));
        QFile::remove(m_dir.filePath(QStringLiteral("group.conf")));
        m_defaults = std::make_unique<UserDefaultHelper>(m_dir.filePath(QStringLiteral("local.conf")),
                                                         m_dir.filePath(QStringLiteral("group.conf")));
        // Clears counts and lists between tests; the configurations that wrote to them are gone by
        // then.
        m_seen = Recorder();
        m_events.clear();
        m_fake.reset();
        // A fixed time makes a stored dismissal time exactly comparable with now.
        Clock::setSource([] { return qint64(now * 1000); });
    }
    void cleanup() { Clock::setSource({}); }

    void versionComparison_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order"); // 2: no number
        // The second part decides, 2 against 3, before 10 and 0 are looked at.
        QTest::newRow("1.2.10 < 1.3.0") << "1.2.10"
                                        << "1.3.0" << -1;
        QTest::newRow("2.0 > 1.9.9") << "2.0"
                                     << "1.9.9" << 1;
        // A missing part counts as 0, so a shorter number can equal a longer one.
        QTest::newRow("1.2 = 1.2.0") << "1.2"
                                     << "1.2.0" << 0;
        QTest::newRow("1.2.9 < 1.2.10") << "1.2.9"
                                        << "1.2.10" << -1;
        // From here on one side is not a plain dotted number. A suffix, a prefix, an empty text or
        // an empty part makes the whole comparison yield nothing, whatever the other side holds.
        QTest::newRow("beta") << "1.3.0-beta"
                              << "1.0" << 2;
        QTest::newRow("V prefix") << "V1.3"
                                  << "1.0" << 2;
        QTest::newRow("empty") << ""
                               << "1.0" << 2;
        QTest::newRow("empty part") << "1..2"
                                    << "1.0" << 2;
    }

    void versionComparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        // value_or(2) turns "no result" into a value outside -1, 0 and 1, so a single column
        // covers both outcomes.
        QCOMPARE(VersionNumber::compare(a, b).value_or(2), order);
    }

    void forcedUpdateWinsAndReturnsAtEveryReply()
    {
        // A dismissal this recent would hold back the general prompt, which waits twelve hours.
        local().setValue(SettingsKeys::showUpgradDate, now - 60); // dismissed a minute ago: no matter
        auto config = make();
        config->applyReply(
            0, versionReply(QStringLiteral("1.3.0"), QStringLiteral("1.4.0"), QStringLiteral("news")));
        QCOMPARE(config->upgradSate.value(), UpgradMenu::force);
        QCOMPARE(config->showUpgrad.value(), UpgradMenu::force);
        // The version shown is the forced 1.3.0, although the reply also names 1.4.0 as the
        // latest.
        QCOMPARE(config->showUpgradVersion.value(), QStringLiteral("1.3.0"));
        QCOMPARE(config->showUpgradContent.value(), QStringLiteral("news"));
        QCOMPARE(m_seen.prompts, 1);
        QCOMPARE(m_seen.mainWindowClosed, 1);
        QCOMPARE(m_seen.hasNewVersion, QList<bool>{true});
        config->applyReply(0, versionReply(QStringLiteral("1.3.0"), QStringLiteral("1.4.0")));
        // Unlike the general prompt, the forced one comes back with each reply, and the main
        // window is closed again too.
        QCOMPARE(m_seen.prompts, 2);
        QCOMPARE(m_seen.mainWindowClosed, 2);
        // The forced prompt reports no Upgrade_ event; the general one in the next test does.
        QVERIFY(m_events.isEmpty());
    }

    void generalPromptOncePerRunAndTwelveHours()
    {
        {
            // The inner scope stands for one run: the once-per-run limit lives in this object and
            // ends with it.
            auto config = make();
            config->applyReply(0, versionReply(std::nullopt, QStringLiteral("1.2.4")));
            QCOMPARE(config->upgradSate.value(), UpgradMenu::general);
            QCOMPARE(config->showUpgradVersion.value(), QStringLiteral("1.2.4"));
            QCOMPARE(m_seen.prompts, 1);
            QCOMPARE(m_events, QStringList{R"(Upgrade_show{"from":"config"})"});
            config->applyReply(0, versionReply(std::nullopt, QStringLiteral("1.2.4")));
            // The same reply a second time leaves the count at one, and the main window is never
            // closed for a general update.
            QCOMPARE(m_seen.prompts, 1);
            QCOMPARE(m_seen.mainWindowClosed, 0);
            // Dismissed: the time is stored.
            config->setShowUpgrad(UpgradMenu::close);
            QCOMPARE(local().doubleValue(SettingsKeys::showUpgradDate), now);
        }
        // A new run 11 hours later: nothing; 13 hours later: the prompt.
        local().setValue(SettingsKeys::showUpgradDate, now - 11 * 3600);
        // 11 hours are 39600 s, less than the 43200 s of twelve hours, so even a fresh object
        // stays quiet. The prompt count lives in m_seen and carries on across objects.
        make()->applyReply(0, versionReply(std::nullopt, QStringLiteral("1.2.4")));
        QCOMPARE(m_seen.prompts, 1);
        local().setValue(SettingsKeys::showUpgradDate, now - 13 * 3600);
        // 13 hours are 46800 s, past the limit, so the count rises to 2.
        make()->applyReply(0, versionReply(std::nullopt, QStringLiteral("1.2.4")));
        QCOMPARE(m_seen.prompts, 2);
    }

    void noNewerVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("latest");
        QTest::newRow("equal") << "1.2.3"
                               << "1.2.3";
        // Compared by part, 3 beats 2 and the program is newer; as plain digits, 1210 would beat
        // 130.
        QTest::newRow("older by part, newer by digits") << "1.3.0"
                                                        << "1.2.10";
        QTest::newRow("beta") << "1.2.3"
                              << "1.3.0-beta";
        QTest::newRow("V prefix") << "1.2.3"
                                  << "V1.3";
        // A program version that is no number cannot be compared, so even 9.0 does not count as
        // newer.
        QTest::newRow("program without number") << "dev"
                                                << "9.0";
    }

    void noNewerVersion()
    {
        QFETCH(QString, program);
        QFETCH(QString, latest);
        auto config = make(program);
        config->applyReply(0, versionReply(std::nullopt, latest, QStringLiteral("text")));
        QCOMPARE(config->upgradSate.value(), UpgradMenu::none);
        // The answer "nothing new" is still reported, once, and the description is still
        // published.
        QCOMPARE(m_seen.hasNewVersion, QList<bool>{false});
        QCOMPARE(config->showUpgradContent.value(), QStringLiteral("text"));
        QCOMPARE(m_seen.prompts, 0);
    }

    // 1.2.10 running, 1.3.0 out: a newer version (with every dot removed it read 1210 against 130).
    void partsCompareAsNumbers()
    {
        auto config = make(QStringLiteral("1.2.10"));
        config->applyReply(0, versionReply(std::nullopt, QStringLiteral("1.3.0")));
        QCOMPARE(config->upgradSate.value(), UpgradMenu::general);
    }

    void withoutLocalInfoNothingChanges()
    {
        auto config = make();
        config->showUpgradContent.send(QStringLiteral("kept"));
        ResultModel config2;
        // Update information is present but its local part is not; the empty model after it has
        // neither.
        config2.updateInfo = ResultModel::UpdateInfo{};
        config->applyReply(0, config2);
        config->applyReply(0, ResultModel());
        // The hook is not called at all, not even with false, so an earlier finding stays in
        // force.
        QVERIFY(m_seen.hasNewVersion.isEmpty());
        QCOMPARE(config->showUpgradContent.value(), QStringLiteral("kept"));
    }

    void reviewAndRefreshNumberOnlyWithCodeZero()
    {
        ResultModel config = versionReply(std::nullopt, QStringLiteral("1.2.4"));
        // The review switch is off but names version 9.9.9, while the program runs as 1.2.3; the
        // switch counts only for the version it names.
        config.reviewInfo = ResultModel::PreviewInfo{false, QStringLiteral("9.9.9")};
        config.updateFrequency = ResultModel::UpdateFrequency{1800};
        config.openai = ResultModel::Openai{7, QStringLiteral("https://c"), {}};
        auto remote = make();
        // With a code other than 0 the upgrade decision and the openai part still go through, but
        // the web switch and the refresh interval stay untouched.
        remote->applyReply(1502, config);
        QCOMPARE(remote->upgradSate.value(), UpgradMenu::general); // decided whatever the code
        QCOMPARE(m_seen.openaiHandedOver, 1);
        QVERIFY(m_seen.supportWebapi.isEmpty());
        QVERIFY(!local().contains(SettingsKeys::updatePrompt));

        remote->applyReply(0, config); // another version: on whatever the switch says
        QCOMPARE(m_seen.supportWebapi, QList<bool>{true});
        QCOMPARE(m_defaults->groupStorage()->boolValue(SettingsKeys::webApiSupport), true);
        QCOMPARE(local().doubleValue(SettingsKeys::updatePrompt), 1800.0);

        // Now the named version matches, so the switch takes effect and turns web support off.
        config.reviewInfo = ResultModel::PreviewInfo{false, QStringLiteral("1.2.3")}; // the program's own
        remote->applyReply(0, config);
        QCOMPARE(m_seen.supportWebapi.last(), false);
        // The fallback is true, so reading false proves that the value was really stored.
        QCOMPARE(m_defaults->groupStorage()->boolValue(SettingsKeys::webApiSupport, true), false);
    }

    // Against the fake service: a failure retries 60 s later; a tick during a fetch starts nothing.
    void fetchesRetriesAndNeverOverlaps()
    {
        FakeServiceProcess &fake = m_fake;
        AINetwork::PublicConfigure::shared().setAppVersionProvider([] { return QStringLiteral("1.2.3"); });

        // The failure is served once; after that the fake answers with its own configuration.
        fake.addScenario({{"path", "/v1/app/config"}, {"times", 1}, {"status", 500}, {"body", "down"}});
        auto config = make();
        config->start();
        QVERIFY(config->isRequest());
        // Must return without a second request, which the count of one request below confirms.
        config->updateAppConfig(); // the hourly tick while the first fetch runs
        QTRY_VERIFY(!config->isRequest());
        QCOMPARE(fake.requestsTo(QStringLiteral("/v1/app/config")).size(), 1);
        // start() plans the hourly fetch first; the 60 s retry is added when the first fetch has
        // failed.
        QCOMPARE(m_seen.scheduled, (QList<int>{3600 * 1000, 60 * 1000}));
        QCOMPARE(config->upgradSate.value(), UpgradMenu::none);

        const QJsonObject sent = fake.requestsTo(QStringLiteral("/v1/app/config")).first();
        QCOMPARE(sent["query"]["app_version"].toString(), QStringLiteral("1.2.3"));
        QCOMPARE(sent["headers"]["tokenadaptercheckexcludeheader"].toString(), QStringLiteral("1"));

        // The fake's own configuration names the asking version: nothing newer.
        config->updateAppConfig();
        QTRY_VERIFY(!config->isRequest());
        QCOMPARE(m_seen.hasNewVersion, QList<bool>{false});
        QCOMPARE(local().doubleValue(SettingsKeys::updatePrompt), 3600.0);
    }

    // Ten hours of a service that keeps failing, on stepped timers: the retries wait 60 s, then twice as
    // long each time up to an hour, and the hourly fetch starts no second chain of them; a reply starts the
    // waits afresh.
    void retriesWaitLongerAndNeverPileUp()
    {
        FakeServiceProcess &fake = m_fake;
        fake.addScenario({{"path", "/v1/app/config"}, {"status", 503}, {"body", "down"}});
        // Milliseconds from zero, hiding the file's constant in seconds; it moves only when step()
        // runs a piece of work.
        qint64 now = 0;
        // Pairs of absolute due time and work, taking the place of real timers. They are captured
        // by reference, so they are declared before the configuration and outlive it.
        QList<std::pair<qint64, std::function<void()>>> due;
        QList<qint64> fetchedAt; // seconds
        auto config = std::make_unique<AppRemoteConfig>(
            *m_defaults, [] { return QStringLiteral("1.2.3"); }, m_seen.hooks(),
            [&](int delayMs, QObject *, std::function<void()> work) { due.append({now + delayMs, std::move(work)}); });
        int requests = 0;
        auto step = [&] {
            // The earliest entry runs next; among equal times min_element picks the one scheduled
            // first.
            const auto next = std::min_element(due.cbegin(), due.cend(),
                                               [](const auto &a, const auto &b) { return a.first < b.first; });
            // Moved before the work runs, because delays asked for during the work are added to
            // this time.
            now = next->first;
            // Copied out before the erase, as the work may append to the list and make the
            // iterator invalid.
            const auto work = next->second;
            due.erase(next);
            work();
            // On failure this macro returns from the lambda alone; the outer test goes on.
            QTRY_VERIFY(!config->isRequest());
            // Fetches are counted at the service, since a step may run work that sends no request.
            // New requests get the time of the current step.
            const int seen = int(fake.requestsTo(QStringLiteral("/v1/app/config")).size());
            for (; requests < seen; ++requests)
                fetchedAt.append(now / 1000);
        };
        config->start();
        QTRY_VERIFY(!config->isRequest());
        // The first fetch came from start() and not from a step, so it is entered by hand at
        // second 0.
        fetchedAt.append(0);
        requests = 1;
        // The limit of 200 ends the loop should retries multiply; the expected total is 6 in the
        // first hour and 2 in each of the nine after it.
        while (now < 10 * 3600 * 1000 && fetchedAt.size() < 200)
            step();
        QList<qint64> firstHour;
        QList<int> perHour(10);
        for (qint64 at : std::as_const(fetchedAt)) {
            if (at < 3600)
                firstHour.append(at);
            else if (at < 10 * 3600)
                ++perHour[int(at / 3600)];
        }
        // The gaps double: 60, 120, 240, 480 and 960 s. After 1860 a gap of 1920 s would lead to
        // 3780, beyond the first hour.
        QCOMPARE(firstHour, (QList<qint64>{0, 60, 180, 420, 900, 1860}));
        for (int hour = 1; hour < 10; ++hour)
            QCOMPARE(perHour.at(hour), 2); // the hourly fetch and the one retry
        QCOMPARE(due.size(), 2);           // the next hourly fetch and the one retry

        // The service answers again: the next failure waits 60 s once more.
        fake.reset();
        // This fetch succeeds and ends the series of failures, which sets the wait back to its
        // start.
        config->updateAppConfig();
        QTRY_VERIFY(!config->isRequest());
        fake.addScenario({{"path", "/v1/app/config"}, {"status", 503}, {"body", "down"}});
        // Older entries are still queued, so the check looks for exactly one more and not for a
        // total.
        const qsizetype waiting = due.size();
        config->updateAppConfig();
        QTRY_VERIFY(!config->isRequest());
        QCOMPARE(due.size(), waiting + 1);
        // The time has not moved since the last step, so the difference is the pure delay: 60 s
        // again and not the hour reached before.
        QCOMPARE(due.last().first - now, 60 * 1000);
    }

    // What a hostile configuration reply leaves behind is bounded: a 6 MB version text is cut to a few KB
    // before the prompt's model sees it, and a refresh interval beyond a 32-bit timer is kept as a week.
    void hostileReplyIsBoundedWhenRead()
    {
        FakeServiceProcess &fake = m_fake;
        AINetwork::PublicConfigure::shared().setAppVersionProvider([] { return QStringLiteral("1.2.3"); });
        // The phrase has 13 characters, so the repeats come to 6291454 characters, just under 6
        // MB.
        const QString notes = QStringLiteral("What is new. ").repeated(6 * 1024 * 1024 / 13);
        // The version is newer than the running 1.2.3, so the long text goes all the way to the
        // prompt.
        const QJsonObject info{{"latest_version", "1.2.4"}, {"update_description", notes}};
        // 3e9 seconds exceed 2147483647, the largest signed 32-bit value, even before any
        // conversion to milliseconds.
        fake.addScenario({{"path", "/v1/app/config"},
                          {"code", 0},
                          {"data", QJsonObject{{"update_info", QJsonObject{{"local_info", info}}},
                                               {"update_frequency", QJsonObject{{"prompt_list", 3e9}}}}}});
        auto config = make();
        config->updateAppConfig();
        // A body of this size takes longer to transfer and parse than the macro's usual limit may
        // allow, hence 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(!config->isRequest(), 20000);
        QCOMPARE(config->showUpgradContent.value(), notes.left(AINetwork::ReplyTextBounds::description));
        QCOMPARE(config->upgradSate.value(), UpgradMenu::general);
        // Seven days of 86400 s make 604800 s, the value stored in place of the 3e9 that was sent.
        QCOMPARE(local().doubleValue(SettingsKeys::updatePrompt), 7 * 86400.0);
    }
};

QTEST_GUILESS_MAIN(tst_AppRemoteConfig)
#include "tst_AppRemoteConfig.moc"
