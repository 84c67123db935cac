#include "App/RemoteConfig/AppRemoteConfig.h"
#include "App/RemoteConfig/VersionNumber.h"
#include "FakeServiceProcess.h"
#include "Foundation/Clock.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Service/PublicConfigure.h"
#include "VersionReplies.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using UpgradMenu = AppRemoteConfig::UpgradMenu;
using AINetwork::AppConfig::ResultModel;

namespace {
constexpr double now = 1800000000.0;

// What the configuration did to the rest of the program, and the work it scheduled.
struct Recorder
{
    QList<bool> hasNewVersion;
    QList<bool> supportWebapi;
    int prompts = 0;
    int mainWindowClosed = 0;
    int openaiHandedOver = 0;
    QList<int> scheduled; // delays, in the order asked

    AppRemoteConfig::Hooks hooks()
    {
        AppRemoteConfig::Hooks hooks;
        hooks.setHasNewVersion = [this](bool found) { hasNewVersion << found; };
        hooks.setSupportWebapi = [this](bool on) { supportWebapi << on; };
        hooks.showPrompt = [this] { ++prompts; };
        hooks.closeMainWindow = [this] { ++mainWindowClosed; };
        hooks.handOverOpenai = [this](const ResultModel::Openai &) { ++openaiHandedOver; };
        return hooks;
    }
    AppRemoteConfig::Schedule schedule()
    {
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
    QStringList m_events;
    int m_observer = -1;

    std::unique_ptr<AppRemoteConfig> make(const QString &version = QStringLiteral("1.2.3"))
    {
        return std::make_unique<AppRemoteConfig>(
            *m_defaults, [version] { return version; }, m_seen.hooks(), m_seen.schedule());
    }
    SettingsStore &local() { return m_defaults->localStorage(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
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
        m_seen = Recorder();
        m_events.clear();
        Clock::setSource([] { return qint64(now * 1000); });
    }
    void cleanup() { Clock::setSource({}); }

    void versionComparison_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order"); // 2: no number
        QTest::newRow("1.2.10 < 1.3.0") << "1.2.10"
                                        << "1.3.0" << -1;
        QTest::newRow("2.0 > 1.9.9") << "2.0"
                                     << "1.9.9" << 1;
        QTest::newRow("1.2 = 1.2.0") << "1.2"
                                     << "1.2.0" << 0;
        QTest::newRow("1.2.9 < 1.2.10") << "1.2.9"
                                        << "1.2.10" << -1;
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
        QCOMPARE(VersionNumber::compare(a, b).value_or(2), order);
    }

    void forcedUpdateWinsAndReturnsAtEveryReply()
    {
        local().setValue(SettingsKeys::showUpgradDate, now - 60); // dismissed a minute ago: no matter
        auto config = make();
        config->applyReply(
            0, versionReply(QStringLiteral("1.3.0"), QStringLiteral("1.4.0"), QStringLiteral("news")));
        QCOMPARE(config->upgradSate.value(), UpgradMenu::force);
        QCOMPARE(config->showUpgrad.value(), UpgradMenu::force);
        QCOMPARE(config->showUpgradVersion.value(), QStringLiteral("1.3.0"));
        QCOMPARE(config->showUpgradContent.value(), QStringLiteral("news"));
        QCOMPARE(m_seen.prompts, 1);
        QCOMPARE(m_seen.mainWindowClosed, 1);
        QCOMPARE(m_seen.hasNewVersion, QList<bool>{true});
        config->applyReply(0, versionReply(QStringLiteral("1.3.0"), QStringLiteral("1.4.0")));
        QCOMPARE(m_seen.prompts, 2);
        QCOMPARE(m_seen.mainWindowClosed, 2);
        QVERIFY(m_events.isEmpty());
    }

    void generalPromptOncePerRunAndTwelveHours()
    {
        {
            auto config = make();
            config->applyReply(0, versionReply(std::nullopt, QStringLiteral("1.2.4")));
            QCOMPARE(config->upgradSate.value(), UpgradMenu::general);
            QCOMPARE(config->showUpgradVersion.value(), QStringLiteral("1.2.4"));
            QCOMPARE(m_seen.prompts, 1);
            QCOMPARE(m_events, QStringList{R"(Upgrade_show{"from":"config"})"});
            config->applyReply(0, versionReply(std::nullopt, QStringLiteral("1.2.4")));
            QCOMPARE(m_seen.prompts, 1);
            QCOMPARE(m_seen.mainWindowClosed, 0);
            // Dismissed: the time is stored.
            config->setShowUpgrad(UpgradMenu::close);
            QCOMPARE(local().doubleValue(SettingsKeys::showUpgradDate), now);
        }
        // A new run 11 hours later: nothing; 13 hours later: the prompt.
        local().setValue(SettingsKeys::showUpgradDate, now - 11 * 3600);
        make()->applyReply(0, versionReply(std::nullopt, QStringLiteral("1.2.4")));
        QCOMPARE(m_seen.prompts, 1);
        local().setValue(SettingsKeys::showUpgradDate, now - 13 * 3600);
        make()->applyReply(0, versionReply(std::nullopt, QStringLiteral("1.2.4")));
        QCOMPARE(m_seen.prompts, 2);
    }

    void noNewerVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("latest");
        QTest::newRow("equal") << "1.2.3"
                               << "1.2.3";
        QTest::newRow("older by part, newer by digits") << "1.3.0"
                                                        << "1.2.10";
        QTest::newRow("beta") << "1.2.3"
                              << "1.3.0-beta";
        QTest::newRow("V prefix") << "1.2.3"
                                  << "V1.3";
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
        config2.updateInfo = ResultModel::UpdateInfo{};
        config->applyReply(0, config2);
        config->applyReply(0, ResultModel());
        QVERIFY(m_seen.hasNewVersion.isEmpty());
        QCOMPARE(config->showUpgradContent.value(), QStringLiteral("kept"));
    }

    void reviewAndRefreshNumberOnlyWithCodeZero()
    {
        ResultModel config = versionReply(std::nullopt, QStringLiteral("1.2.4"));
        config.reviewInfo = ResultModel::PreviewInfo{false, QStringLiteral("9.9.9")};
        config.updateFrequency = ResultModel::UpdateFrequency{1800};
        config.openai = ResultModel::Openai{7, QStringLiteral("https://c"), {}};
        auto remote = make();
        remote->applyReply(1502, config);
        QCOMPARE(remote->upgradSate.value(), UpgradMenu::general); // decided whatever the code
        QCOMPARE(m_seen.openaiHandedOver, 1);
        QVERIFY(m_seen.supportWebapi.isEmpty());
        QVERIFY(!local().contains(SettingsKeys::updatePrompt));

        remote->applyReply(0, config); // another version: on whatever the switch says
        QCOMPARE(m_seen.supportWebapi, QList<bool>{true});
        QCOMPARE(m_defaults->groupStorage()->boolValue(SettingsKeys::webApiSupport), true);
        QCOMPARE(local().doubleValue(SettingsKeys::updatePrompt), 1800.0);

        config.reviewInfo = ResultModel::PreviewInfo{false, QStringLiteral("1.2.3")}; // the program's own
        remote->applyReply(0, config);
        QCOMPARE(m_seen.supportWebapi.last(), false);
        QCOMPARE(m_defaults->groupStorage()->boolValue(SettingsKeys::webApiSupport, true), false);
    }

    // Against the fake service: a failure retries 60 s later; a tick during a fetch starts nothing.
    void fetchesRetriesAndNeverOverlaps()
    {
        FakeServiceProcess fake;
        QVERIFY(fake.start());
        qputenv("ORBEL_SERVICE_URL", fake.baseUrl().toString().toUtf8());
        AINetwork::PublicConfigure::shared().setAppVersionProvider([] { return QStringLiteral("1.2.3"); });

        fake.addScenario({{"path", "/v1/app/config"}, {"times", 1}, {"status", 500}, {"body", "down"}});
        auto config = make();
        config->start();
        QVERIFY(config->isRequest());
        config->updateAppConfig(); // the hourly tick while the first fetch runs
        QTRY_VERIFY(!config->isRequest());
        QCOMPARE(fake.requestsTo(QStringLiteral("/v1/app/config")).size(), 1);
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
};

QTEST_GUILESS_MAIN(tst_AppRemoteConfig)
#include "tst_AppRemoteConfig.moc"
