/*
 * Checks how the About model decides that a newer version exists and how that answer reacts to
 * service replies. Comparison is tested by handing decoded versions to applyVersionCheck(), reply
 * handling by refreshNewVersionFlag() against a fake service process, whose reply is queued before
 * the request that is to receive it. The process is started once and shared, so init() resets it
 * and builds a new fixture on it before a test runs. The last test saves pictures of the page in
 * the different looks.
 */
#include "Models/Settings/AboutPageModel.h"
#include "ScreenshotLooks.h"
#include "SettingsFixture.h"
#include "Views/Settings/KSAboutView.h"

#include <QPushButton>

namespace {
// A nullopt leaves that version out of the decoded reply, so a row can offer a forced version, a
// latest one or both.
AINetwork::AppConfig::ResultModel localVersions(std::optional<QString> force, std::optional<QString> latest)
{
    AINetwork::AppConfig::ResultModel config;
    AINetwork::AppConfig::ResultModel::VersionInfo local;
    local.lastForceVerion = std::move(force);
    local.lastVerion = std::move(latest);
    config.updateInfo = AINetwork::AppConfig::ResultModel::UpdateInfo{};
    config.updateInfo->localInfo = local;
    return config;
}

// The same information as raw JSON, so that a test passes through the request and the decoding.
// The code is a parameter because a reply can carry a refusing code and usable data together.
QJsonObject configReply(int code, const QString &latest)
{
    return {{QStringLiteral("path"), QStringLiteral("/v1/app/config")},
            {QStringLiteral("times"), 1},
            {QStringLiteral("code"), code},
            {QStringLiteral("msg"), QString()},
            {QStringLiteral("data"),
             QJsonObject{{QStringLiteral("update_info"),
                          QJsonObject{{QStringLiteral("local_info"),
                                       QJsonObject{{QStringLiteral("latest_version"), latest}}}}}}}};
}
} // namespace

class tst_AboutPage : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_service;
    // Holds a pointer to m_service, so it stands after it and is destroyed first.
    std::unique_ptr<SettingsFixture> m_fixture;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.start()); }
    void init()
    {
        // The tests count requests from zero; those of an earlier test would spoil the count.
        m_service.reset();
        m_fixture = std::make_unique<SettingsFixture>(&m_service);
    }
    void cleanup() { m_fixture.reset(); }

    void versionTable_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("force");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("newer");
        QTest::newRow("latest newer") << "1.4.2" << "" << "1.4.3" << true;
        QTest::newRow("equal") << "1.4.2" << "" << "1.4.2" << false;
        // A forced version is enough without a latest one.
        QTest::newRow("force newer") << "1.4.2" << "1.5.0" << "" << true;
        // Parts compare as numbers: as text "1.2.10" would sort before "1.2.9", since '1' is less
        // than '9'.
        QTest::newRow("1.2.9 / 1.2.10") << "1.2.9" << "" << "1.2.10" << true;
        QTest::newRow("1.2.10 / 1.3.0") << "1.2.10" << "" << "1.3.0" << true;
        QTest::newRow("older") << "1.3.0" << "1.2.0" << "1.2.10" << false;
        // A version with a part that is not a number is no update, although its leading 2 is above
        // 1.
        QTest::newRow("not a number") << "1.4.2" << "" << "2.0.0b" << false;
    }

    void versionTable()
    {
        QFETCH(QString, running);
        QFETCH(QString, force);
        QFETCH(QString, latest);
        QFETCH(bool, newer);
        // The callback supplies the flag known beforehand. It is false here, so a true result can
        // come from the comparison alone.
        AboutPageModel model(running, [] { return false; });
        // An empty cell means that the version is missing, not that it is an empty string.
        const auto given = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
        model.applyVersionCheck(localVersions(given(force), given(latest)));
        QCOMPARE(model.hasNewVersion(), newer);
    }

    void withoutLocalInformationTheKnownFlagStays()
    {
        AboutPageModel model(QStringLiteral("1.4.2"), [] { return true; });
        m_service.addScenario({{QStringLiteral("path"), QStringLiteral("/v1/app/config")},
                               {QStringLiteral("code"), 0},
                               {QStringLiteral("msg"), QString()},
                               {QStringLiteral("data"), QJsonObject{}}});
        model.refreshNewVersionFlag();
        // No event has been processed since the request, so this is the known flag shown before
        // the answer.
        QVERIFY(model.hasNewVersion());
        QTRY_COMPARE(m_service.requestsTo(QStringLiteral("/v1/app/config")).size(), 1);
        // The wait above proves that the request arrived, not that its reply was handled; applying
        // an empty result directly covers that step.
        model.applyVersionCheck({});
        QVERIFY(model.hasNewVersion());
    }

    void aRefusedReplyWithDataIsStillCompared()
    {
        AboutPageModel model(QStringLiteral("1.4.2"), [] { return false; });
        m_service.addScenario(configReply(3, QStringLiteral("1.4.3")));
        model.refreshNewVersionFlag();
        QTRY_VERIFY(model.hasNewVersion());
    }

    void onlyTheLatestShowingCounts()
    {
        const auto slow = [](const QString &latest) {
            QJsonObject reply = configReply(0, latest);
            reply[QStringLiteral("delay_ms")] = 300;
            return reply;
        };
        AboutPageModel model(QStringLiteral("1.4.2"), [] { return false; });
        m_service.addScenario(slow(QStringLiteral("9.0.0")));
        model.refreshNewVersionFlag();
        // The first request must be at the service before the next reply is queued, or the two
        // answers could change places.
        QTRY_COMPARE(m_service.requestsTo(QStringLiteral("/v1/app/config")).size(), 1);
        m_service.addScenario(configReply(0, QStringLiteral("1.4.2")));
        model.refreshNewVersionFlag();

        // A later request answered as slowly: by its answer the first one's has come and gone.
        AboutPageModel probe(QStringLiteral("1.4.2"), [] { return false; });
        m_service.addScenario(slow(QStringLiteral("9.0.0")));
        // Likewise, the probe is sent after the second request has arrived.
        QTRY_COMPARE(m_service.requestsTo(QStringLiteral("/v1/app/config")).size(), 2);
        probe.refreshNewVersionFlag();
        QTRY_VERIFY(probe.hasNewVersion());
        QVERIFY(!model.hasNewVersion());
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            AboutPageModel model(QStringLiteral("2.3.4"), [] { return true; });
            KSAboutView view(model, QUrl(QStringLiteral("https://www.orbel.ai/mac")), QUrl(), QUrl(),
                             QStringLiteral("support@orbel.ai"), [](const QUrl &) {});
            view.resize(585, 596);
            // The view counts as visible and is laid out for the check and the picture, but no
            // window appears.
            view.setAttribute(Qt::WA_DontShowOnScreen);
            view.show();
            QVERIFY(view.updateButton()->isVisible());
            QVERIFY(view.grab().save(dir.filePath(QStringLiteral("settings-about-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_AboutPage)
#include "tst_AboutPage.moc"
