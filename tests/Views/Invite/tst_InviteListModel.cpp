/*
 * Feeds InviteListModel with page replies and checks the rows, state, paging flag and reward
 * counts it derives from them. The parsing tests build replies with the helpers below and hand the
 * bytes straight to applyFirstPageReply or applyNextPageReply, so no request is involved. The
 * paging and failure tests queue scenarios on a fake service process instead, then wait for the
 * model to change. That process is started once, before the client is pointed at it, and is reset
 * before each test.
 */
#include "../../Service/ServiceTestSupport.h"
#include "Models/Invite/InviteListModel.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Status and creation time are raw JSON values, so a test can pass null, text or a number out of
// range where the service would send a plain one.
QJsonObject entry(const QJsonObject &user, const QJsonValue &status = QStringLiteral("Finished"),
                  const QJsonValue &created = 1709769600)
{
    return {{"status", status}, {"create_time", created}, {"user_info", user}};
}

// Fifty entries make a full page, since the model asks for a page_size of 50; fewer tell it that
// the list has ended.
QJsonArray entries(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(entry({{"nickname", QStringLiteral("friend %1").arg(i)}}));
    return list;
}

// The reward counts are fixed at 10 and 2, so a test can tell counts read from a reply from the 0
// of a model that took none.
QJsonObject page(const QJsonArray &list)
{
    return {{"code", 0},
            {"msg", ""},
            {"data", QJsonObject{{"list", list}, {"reward_3dot5_count", 10}, {"reward_gpt4_count", 2}}}};
}
} // namespace

// The records window's pages: the loose reading of each reply, and the paging against the fake service.
class tst_InviteListModel : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
        ServiceTestSupport::resetClient(true);
    }
    void init() { m_fake.reset(); }

    void firstPage_data()
    {
        // An empty optional means that no body came at all, which is a different case from a body
        // that cannot be parsed.
        QTest::addColumn<std::optional<QByteArray>>("body");
        QTest::addColumn<InviteListModel::Type>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("noMore");
        using T = InviteListModel::Type;
        QTest::newRow("no body") << std::optional<QByteArray>() << T::error << 0 << false;
        QTest::newRow("not JSON") << std::optional(QByteArray("<html>")) << T::error << 0 << false;
        // The code has to be a JSON number: "0" as text is an error even though the data beside it
        // is well formed.
        QTest::newRow("code as text")
            << std::optional(json({{"code", "0"}, {"data", page({}).value("data")}})) << T::error << 0
            << false;
        QTest::newRow("code 1") << std::optional(json({{"code", 1}, {"data", page({}).value("data")}}))
                                << T::error << 0 << false;
        QTest::newRow("no data") << std::optional(json({{"code", 0}})) << T::nodata << 0 << false;
        // One bad element spoils the whole list: the usable entry next to the 7 is not kept, and
        // the result is nodata with no rows.
        QTest::newRow("an entry no object")
            << std::optional(json(page({entry({}), 7}))) << T::nodata << 0 << false;
        // A short page, even an empty one, is a success that ends the paging. A page of exactly 50
        // leaves noMore false, because more may follow.
        QTest::newRow("empty list") << std::optional(json(page({}))) << T::success << 0 << true;
        QTest::newRow("a full page") << std::optional(json(page(entries(50)))) << T::success << 50 << false;
    }
    void firstPage()
    {
        QFETCH(std::optional<QByteArray>, body);
        QFETCH(InviteListModel::Type, type);
        QFETCH(int, rows);
        QFETCH(bool, noMore);
        InviteListModel model;
        model.applyFirstPageReply(body);
        QCOMPARE(model.type(), type);
        QCOMPARE(model.infos().size(), rows);
        QCOMPARE(model.noMore(), noMore);
        // Counts are taken over only on success. The "code 1" reply carries the same reward counts
        // as a good one, yet the model must still report 0.
        QCOMPARE(model.rewardGpt4Count(), type == InviteListModel::Type::success ? 2 : 0);
    }

    void rows()
    {
        InviteListModel model;
        // Each entry takes another way to its value: the email wins over the phone, an empty email
        // gives way to the phone, and the nickname serves when neither is there. An entry without
        // user_info still makes a row, with an empty value.
        model.applyFirstPageReply(json(page({
            entry({{"email", "ann@example.com"}, {"phone", "555"}}),
            entry({{"email", ""}, {"phone", "555 0100"}}, QStringLiteral("finished")),
            entry({{"nickname", "nick@home"}}, QJsonValue(), QStringLiteral("1709769600")),
            entry({{"nickname", "@"}}),
            QJsonObject{{"status", "Finished"}},
        })));
        const QList<InvitationInfo> &infos = model.infos();
        QCOMPARE(infos.size(), 5);
        QCOMPARE(infos[0].value, QStringLiteral("ann@example.com"));
        QCOMPARE(infos[0].time,
                 QDateTime::fromSecsSinceEpoch(1709769600).toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(infos[0].registerType);
        QCOMPARE(infos[1].value, QStringLiteral("555 0100"));
        QVERIFY(!infos[1].registerType); // "finished" is not "Finished"
        // The time came as the text "1709769600", which is not read as a number, so the row shows
        // no day.
        QCOMPARE(infos[2].time, QString());
        QVERIFY(!infos[2].registerType);
        // Masking goes by the text and not by the field it came from: the nickname "nick@home" is
        // masked, while a phone number and a lone "@" come back unchanged.
        QVERIFY(InvitationInfo::maskedIfEmail(infos[2].value) != infos[2].value);
        QCOMPARE(InvitationInfo::maskedIfEmail(QStringLiteral("555 0100")), QStringLiteral("555 0100"));
        QCOMPARE(InvitationInfo::maskedIfEmail(infos[3].value), QStringLiteral("@"));
        QCOMPARE(infos[4].value, QString());
        QVERIFY(infos[4].registerType);
    }

    // A creation time is a day only from 1970 to the end of 9999; anything else shows no day, and no value
    // is turned into a 64-bit number it does not fit.
    void creationTimes_data()
    {
        QTest::addColumn<QJsonValue>("created");
        QTest::addColumn<QString>("day");
        // The day depends on the local time zone, so it is computed here and not written out:
        // 1709769600 is midnight UTC on 2024-03-07, which is still the 6th west of Greenwich.
        const auto dayOf = [](qint64 seconds) {
            return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd"));
        };
        QTest::newRow("an ordinary time") << QJsonValue(1709769600) << dayOf(1709769600);
        QTest::newRow("a fraction is cut") << QJsonValue(1709769600.75) << dayOf(1709769600);
        QTest::newRow("the epoch") << QJsonValue(0) << dayOf(0);
        QTest::newRow("the last second of 9999") << QJsonValue(253402300799.0) << dayOf(253402300799);
        QTest::newRow("the first second of 10000") << QJsonValue(253402300800.0) << QString();
        QTest::newRow("thirty million years on") << QJsonValue(1e15) << QString();
        // A qint64 ends near 9.2e18, and converting a larger double to it is undefined behaviour
        // in C++, so the range has to be checked on the double first.
        QTest::newRow("beyond 64 bits") << QJsonValue(1e300) << QString();
        QTest::newRow("far below 64 bits") << QJsonValue(-1e300) << QString();
        QTest::newRow("before 1970") << QJsonValue(-1) << QString();
    }
    void creationTimes()
    {
        QFETCH(QJsonValue, created);
        QTEST(InvitationInfo::fromJson(entry({{"nickname", "n"}}, QStringLiteral("Finished"), created)).time,
              "day");
    }

    // Two kinds of bad next page: a refusing code leaves noMore false, so a later pull may try
    // again, while code 0 with a broken list ends the paging. The good entry in that list is not
    // added either, so the count stays at 50.
    void nextPageReplies()
    {
        InviteListModel model;
        model.applyFirstPageReply(json(page(entries(50))));
        model.applyNextPageReply(json({{"code", 3}}));
        QCOMPARE(model.infos().size(), 50); // a failed page changes nothing
        QVERIFY(!model.noMore());
        model.applyNextPageReply(json(page({entry({}), 1})));
        QCOMPARE(model.infos().size(), 50);
        QVERIFY(model.noMore()); // no usable list: no further pull asks
    }

    void pagingAgainstTheService()
    {
        // Each scenario answers one request and they are used in order: 50 rows for page 1, then
        // 25 for page 2.
        m_fake.addScenario({{"path", "/v1/invite/list"}, {"times", 1}, {"json", page(entries(50))}});
        m_fake.addScenario({{"path", "/v1/invite/list"}, {"times", 1}, {"json", page(entries(25))}});
        InviteListModel model;
        QSignalSpy changed(&model, &InviteListModel::changed);
        model.loadFirstPage();
        // The loading state is set within the call itself; the reply can only arrive once the
        // event loop runs in the wait below.
        QCOMPARE(model.type(), InviteListModel::Type::loading);
        QTRY_COMPARE(model.type(), InviteListModel::Type::success);
        QCOMPARE(model.infos().size(), 50);
        QCOMPARE(model.reward35Count(), 10);

        model.loadMoreIfNeeded();
        model.loadMoreIfNeeded(); // a second pull while the page is on its way asks nothing
        QTRY_COMPARE(model.infos().size(), 75);
        QVERIFY(model.noMore());
        model.loadMoreIfNeeded();
        QTest::qWait(0);
        QVERIFY(!model.busy());

        // The requests are the proof: loadFirstPage and three calls of loadMoreIfNeeded led to
        // only two, as one call came while busy and one after the last page.
        const QList<QJsonObject> asked = m_fake.requestsTo(QStringLiteral("/v1/invite/list"));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].value("query").toObject().value("page").toString(), QStringLiteral("1"));
        QCOMPARE(asked[1].value("query").toObject().value("page").toString(), QStringLiteral("2"));
        QCOMPARE(asked[1].value("query").toObject().value("page_size").toString(), QStringLiteral("50"));
    }

    // An unreachable service ends the first page in the error state; "Refresh" asks again.
    void failureThenRefresh()
    {
        // The failure is served once, so the second loadFirstPage gets the fake's ordinary answer.
        m_fake.addScenario({{"path", "/v1/invite/list"}, {"times", 1}, {"status", 502}, {"body", ""}});
        InviteListModel model;
        model.loadFirstPage();
        QTRY_COMPARE(model.type(), InviteListModel::Type::error);
        model.loadFirstPage();
        QTRY_COMPARE(model.type(), InviteListModel::Type::success);
        QVERIFY(model.noMore());
    }
};

QTEST_MAIN(tst_InviteListModel)
#include "tst_InviteListModel.moc"
