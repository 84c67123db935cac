/*
 * Feeds hand-written JSON to the decoder of the configuration reply and checks what is accepted,
 * what is refused and which values are changed on the way in. The tests go through decode, which
 * wraps the data in a successful envelope, so a failure comes from the data and not from the
 * envelope. No service and no shared state are involved.
 */
#include "Service/AppConfig.h"
#include "Service/Pipeline/ReplyTextBounds.h"
#include "Service/Pipeline/ResultModal.h"

#include <QJsonDocument>
#include <QTest>

using AINetwork::AppConfig::ResultModel;

// The configuration reply decodes strictly: a present record with a missing or mistyped required member, or
// any member of the wrong type, fails the whole reply; unknown keys are ignored.
class tst_AppConfigReply : public QObject
{
    Q_OBJECT

    static std::optional<AINetwork::ResultModal<ResultModel>> decode(const QByteArray &data)
    {
        // The data is spliced in as raw text, so a row can hold a number exactly as it would
        // arrive, such as 1e300. For {} the decoder sees {"code":0,"msg":"","data":{}}. The result
        // is empty when decoding fails.
        return AINetwork::ResultModal<ResultModel>::fromJson(
            QByteArrayLiteral("{\"code\":0,\"msg\":\"\",\"data\":") + data + '}');
    }

private Q_SLOTS:
    void strictness_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("decodes");
        // Each top-level record may be absent; the rules for required members apply only once a
        // record is there.
        QTest::newRow("empty object") << QByteArray("{}") << true;
        QTest::newRow("local latest only")
            << QByteArray(R"({"update_info":{"local_info":{"latest_version":"1.2"}}})") << true;
        QTest::newRow("unknown keys") << QByteArray(R"({"x":1,"update_info":{"y":[]}})") << true;
        // The build time must be a whole number; 1.5 is refused, not rounded.
        QTest::newRow("build time with fraction")
            << QByteArray(R"({"update_info":{"local_info":{"latest_version_build_at":1.5}}})") << false;
        QTest::newRow("build time as text")
            << QByteArray(R"({"update_info":{"local_info":{"latest_version_build_at":"1"}}})") << false;
        // For this optional member null counts as absent, unlike a value of the wrong type.
        QTest::newRow("build time null")
            << QByteArray(R"({"update_info":{"local_info":{"latest_version_build_at":null}}})") << true;
        QTest::newRow("openai") << QByteArray(
                                       R"({"openai":{"update_time":7,"chat_url":"u","parameters":{}}})")
                                << true;
        QTest::newRow("openai without update_time")
            << QByteArray(R"({"openai":{"chat_url":"u","parameters":{}}})") << false;
        QTest::newRow("openai time as text")
            << QByteArray(R"({"openai":{"update_time":"7","chat_url":"u","parameters":{}}})") << false;
        // The parameters form a map from text to text, so one value of another type fails the
        // whole reply.
        QTest::newRow("parameter not text")
            << QByteArray(R"({"openai":{"update_time":7,"chat_url":"u","parameters":{"a":1}}})") << false;
        QTest::newRow("review") << QByteArray(R"({"reviewinfo":{"surportmodel":true,"version":"1.0.0"}})")
                                << true;
        // A number is not accepted as a switch: 0 does not stand for false.
        QTest::newRow("review switch as number")
            << QByteArray(R"({"reviewinfo":{"surportmodel":0,"version":"1"}})") << false;
        QTest::newRow("review without version")
            << QByteArray(R"({"reviewinfo":{"surportmodel":true}})") << false;
        // An empty record is not the same as a missing one: once update_frequency is present,
        // prompt_list is required.
        QTest::newRow("frequency without prompt_list") << QByteArray(R"({"update_frequency":{}})") << false;
        QTest::newRow("frequency") << QByteArray(R"({"update_frequency":{"prompt_list":0.5}})") << true;
    }

    void strictness()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, decodes);
        QCOMPARE(decode(data).has_value(), decodes);
    }

    // The refresh number is taken within half an hour and a week: beyond about 24.8 days its milliseconds
    // overflow a 32-bit timer.
    void refreshNumberIsClamped_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<double>("seconds");
        QTest::newRow("an hour") << QByteArray("3600") << 3600.0;
        // A number out of range is moved to the nearest limit, not refused: 0.5 is below half an
        // hour and becomes 1800.
        QTest::newRow("half a second") << QByteArray("0.5") << 1800.0;
        QTest::newRow("negative") << QByteArray("-60") << 1800.0;
        // 2147484 seconds are 2147484000 milliseconds, 353 more than a signed 32-bit number can
        // hold. The result is one week, 604800 seconds.
        QTest::newRow("just over 24.8 days") << QByteArray("2147484") << 7 * 86400.0;
        // This value fits no integer type, so it must be limited while it is still a
        // floating-point number.
        QTest::newRow("beyond any timer") << QByteArray("1e300") << 7 * 86400.0;
    }
    void refreshNumberIsClamped()
    {
        QFETCH(QByteArray, number);
        QFETCH(double, seconds);
        const auto reply = decode(R"({"update_frequency":{"prompt_list":)" + number + "}}");
        QVERIFY(reply);
        QCOMPARE(reply->data.updateFrequency->promptList, seconds);
    }

    // The texts the new-version prompt shows are cut where the reply is read.
    void shownTextsAreCut_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("bound");
        QTest::newRow("notes") << "update_description" << int(AINetwork::ReplyTextBounds::description);
        QTest::newRow("latest version") << "latest_version" << int(AINetwork::ReplyTextBounds::line);
        QTest::newRow("forced version") << "latest_force_update_version" << int(AINetwork::ReplyTextBounds::line);
    }
    void shownTextsAreCut()
    {
        QFETCH(QString, key);
        QFETCH(int, bound);
        // The text is fifty times as long as its bound, and each x is one QString unit, so the
        // expected length is exactly the bound.
        const QJsonObject info{{key, QString(bound * 50, QLatin1Char('x'))}};
        // Both version records get the same text, so a cut made for only one of them would show.
        const QJsonObject data{{"update_info", QJsonObject{{"local_info", info}, {"public_info", info}}}};
        const auto reply = decode(QJsonDocument(data).toJson(QJsonDocument::Compact));
        QVERIFY(reply);
        for (const auto &version : {reply->data.updateInfo->localInfo, reply->data.updateInfo->publicInfo}) {
            // The last branch takes every key not named before it, so a new row in the data needs
            // its own branch here.
            const std::optional<QString> text = key == "update_description" ? version->updateDescription
                                                : key == "latest_version"   ? version->lastVerion
                                                                            : version->lastForceVerion;
            // The cut text is exactly the first part of the original, with no ellipsis added. A
            // missing text fails here too, because an empty optional equals no string.
            QCOMPARE(text, QString(bound, QLatin1Char('x')));
        }
    }

    void readsWhatTheProgramUses()
    {
        // The two version records carry different latest versions, "9" and "1.4.0", so reading one
        // in place of the other cannot pass unnoticed.
        const auto reply = decode(
            R"({"update_info":{"public_info":{"latest_version":"9"},)"
            R"("local_info":{"latest_force_update_version":"1.3.0","latest_version":"1.4.0","update_description":"d",)"
            R"("latest_version_build_at":1700000000000}},)"
            R"("openai":{"update_time":7,"chat_url":"https://c","parameters":{"a":"https://p"}},)"
            R"("reviewinfo":{"surportmodel":false,"version":"1.0.0"},"update_frequency":{"prompt_list":3600}})");
        QVERIFY(reply);
        const ResultModel &config = reply->data;
        QCOMPARE(config.updateInfo->localInfo->lastForceVerion, QStringLiteral("1.3.0"));
        // This value is far beyond the 32-bit range, so it also shows that the member keeps a
        // 64-bit number whole.
        QCOMPARE(config.updateInfo->localInfo->lastVerionBuildAt, 1700000000000LL);
        QCOMPARE(config.updateInfo->publicInfo->lastVerion, QStringLiteral("9"));
        QCOMPARE(config.openai->parameters.value("a"), QStringLiteral("https://p"));
        QCOMPARE(config.reviewInfo->surportmodel, false);
        QCOMPARE(config.updateFrequency->promptList, 3600.0);
    }
};

QTEST_GUILESS_MAIN(tst_AppConfigReply)
#include "tst_AppConfigReply.moc"
