/*
 * Checks the prompt endpoints in three ways: the requests they produce, how replies become
 * outcomes, and a full create, edit, order and delete cycle on the fake service's own routes.
 * Requests built by PromptEndpoints are either just sent and then read back from the fake, or
 * passed to outcomeOf, which decodes the reply and applies the reply rule of PromptRecords. An
 * outcome is a variant whose first alternative is an optional payload and which otherwise holds a
 * ServiceError, so "succeeded without data" and "failed" stay distinct. Paging arithmetic, custom
 * keys and text cutting are tested directly, without a request.
 */
#include "Service/Pipeline/ReplyTextBounds.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PromptEndpoints.h"
#include "Service/PromptRecords.h"
#include "ServiceTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

#include <limits>

using namespace AINetwork;

// The prompt requests as the fake service receives them, and the prompt reply rule over real replies.
class tst_PromptEndpoints : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;

    // Gives the newest request, since a test may send to one path several times, as the loop over
    // bad ids does. With none recorded it returns an empty object, so the comparisons fail
    // cleanly.
    QJsonObject lastRequestTo(const QString &path)
    {
        const QList<QJsonObject> seen = m_fake.requestsTo(path);
        return seen.isEmpty() ? QJsonObject() : seen.last();
    }

    // The fake keeps a body as text, so it is parsed here. Text that is not a JSON object gives an
    // empty one.
    QJsonObject bodyTo(const QString &path)
    {
        return QJsonDocument::fromJson(lastRequestTo(path)["body"].toString().toUtf8()).object();
    }

    // A set, so that a query can be checked for exactly its parameter names without fixing their
    // values or order.
    static QSet<QString> keysOf(const QJsonObject &object)
    {
        const QStringList keys = object.keys();
        return QSet<QString>(keys.cbegin(), keys.cend());
    }

    // Sends the request, decodes the reply as ResultNoDataModal of T and lets
    // PromptRecords::outcome decide between payload, empty success and error. T has to be named by
    // the caller because it cannot be deduced from the request.
    template <class T> PromptRecords::Outcome<T> outcomeOf(const std::shared_ptr<ServiceRequest> &request)
    {
        std::optional<PromptRecords::Outcome<T>> outcome;
        request->responseDecodable<ResultNoDataModal<T>>(
            nullptr, [&outcome](const RequestResult<ResultNoDataModal<T>> &result) {
                outcome = PromptRecords::outcome<T>(result);
            });
        // qFatal ends the program, so the dereference below is reached only with a value.
        if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 5000))
            qFatal("no reply");
        return *outcome;
    }

    // A complete record that tests copy and then spoil or lengthen in one field. The values are
    // positional, so a change in the order of Prompt's fields has to be followed here. Using
    // toJson keeps the key names those of the type itself.
    static QJsonObject record()
    {
        return PromptRecords::Prompt{12, "n", "c", "Valid", false, {"ask"}, "", "", "s", "k", "", false, "d"}
            .toJson();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
    }

    void init()
    {
        ServiceTestSupport::resetClient(false);
        m_fake.reset();
    }

    void bodiesAndQueries()
    {
        QVERIFY(ServiceTestSupport::send(PromptEndpoints::createPrompt({"Name", "Text"}, "")));
        const QJsonObject create = bodyTo("/v1/prompt/create");
        // The empty key is still sent as "key": "", not left out.
        QCOMPARE(create, (QJsonObject{{"name", "Name"},
                                      {"content", "Text"},
                                      {"is_template", false},
                                      {"type", "ios"},
                                      {"key", ""}}));

        QVERIFY(ServiceTestSupport::send(PromptEndpoints::editPrompt("12", {"N", "C"})));
        const QJsonValue editId = bodyTo("/v1/prompt/edit")["id"];
        // The id is passed as the text "12" but must be sent as a JSON number.
        QVERIFY(editId.isDouble());
        QCOMPARE(editId.toInteger(), 12);
        // An id that is not purely a whole number is sent as -1 and the request still goes out.
        // That includes " 12" with its leading space and "1.5", which is not rounded.
        for (const QString &bad :
             {QString(), QStringLiteral("abc"), QStringLiteral(" 12"), QStringLiteral("1.5")}) {
            QVERIFY(ServiceTestSupport::send(PromptEndpoints::deletePrompt(bad)));
            // Deleting is an update that sets the status to "Deleted", hence the path.
            QCOMPARE(bodyTo("/v1/prompt/update"), (QJsonObject{{"status", "Deleted"}, {"id", -1}}));
        }

        // The angle brackets are stripped: "<<ask>>" is sent as "ask". An empty order is sent as
        // an empty string.
        QVERIFY(ServiceTestSupport::send(PromptEndpoints::savePromptOrder("<<ask>>", "")));
        const QJsonObject order = bodyTo("/v1/prompt/set_order");
        QCOMPARE(
            order,
            (QJsonObject{{"app_name", appName()}, {"app_version", "2.3.4"}, {"use", "ask"}, {"order", ""}}));

        QVERIFY(ServiceTestSupport::send(PromptEndpoints::getPromptOrder()));
        QCOMPARE(keysOf(lastRequestTo("/v1/prompt/get_order")["query"].toObject()),
                 (QSet<QString>{"app_name", "app_version"}));

        QVERIFY(ServiceTestSupport::send(PromptEndpoints::listAllPrompts(1)));
        const QJsonObject list = lastRequestTo("/v1/prompt/list_all")["query"].toObject();
        QCOMPARE(keysOf(list), (QSet<QString>{"page", "page_size", "app_name", "app_version", "language"}));
        // Query values are recorded as text, so the page number 1 is compared as "1".
        QCOMPARE(list["page"].toString(), QStringLiteral("1"));
        QCOMPARE(list["page_size"].toString(), QStringLiteral("100"));
        // The prompt requests go through the token adapter like any other.
        QVERIFY(!lastRequestTo("/v1/prompt/list_all")["headers"].toObject().contains(
            "tokenadaptercheckexcludeheader"));
    }

    void customKeys_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("key");
        // The number is written with the fewest digits that identify it: 1700000000.1 stays as it
        // is instead of showing binary rounding digits, a whole number gets no ".0", and 1e21 is
        // written out in full.
        QTest::newRow("fraction") << 1700000000.25 << "custom_1700000000.25";
        QTest::newRow("whole") << 1700000000.0 << "custom_1700000000";
        QTest::newRow("shortest") << 1700000000.1 << "custom_1700000000.1";
        QTest::newRow("large, no exponent") << 1e21 << "custom_1000000000000000000000";
    }
    void customKeys()
    {
        QFETCH(double, seconds);
        QFETCH(QString, key);
        QCOMPARE(PromptEndpoints::customKey(seconds), key);
    }

    // The reply rule: a code-0 reply with no or null "data" succeeds without payload; another code is
    // the reply's "msg" and code; HTTP failures and undecodable records are the client's errors.
    void replyRule()
    {
        using Edit = PromptRecords::Outcome<AnyJson>;
        using Create = PromptRecords::Outcome<PromptRecords::Prompt>;
        using List = PromptRecords::Outcome<PromptRecords::ListPage>;
        const QString create = "/v1/prompt/create";

        // Each scenario is limited with "times" 1, so the one added by the next step can answer
        // the next request. Steps must therefore send one request per scenario.
        m_fake.addScenario({{"path", create}, {"times", 1}, {"json", QJsonObject{{"code", 0}, {"msg", ""}}}});
        Create noData = outcomeOf<PromptRecords::Prompt>(PromptEndpoints::createPrompt({"a", "b"}, "k"));
        // Success is the optional alternative being held; the next check then asks that this
        // optional is empty.
        QVERIFY(std::holds_alternative<std::optional<PromptRecords::Prompt>>(noData));
        QVERIFY(!std::get<0>(noData));

        m_fake.addScenario({{"path", create}, {"times", 1}, {"code", 0}, {"data", QJsonValue::Null}});
        // std::get<0> throws if the outcome is an error, so this also checks that null data counts
        // as success.
        QVERIFY(
            !std::get<0>(outcomeOf<PromptRecords::Prompt>(PromptEndpoints::createPrompt({"a", "b"}, "k"))));

        m_fake.addScenario({{"path", create}, {"times", 1}, {"code", 7}, {"msg", "x"}});
        const Create refused =
            outcomeOf<PromptRecords::Prompt>(PromptEndpoints::createPrompt({"a", "b"}, "k"));
        QCOMPARE(std::get<ServiceError>(refused), (ServiceError{"x", 7}));

        m_fake.addScenario({{"path", create}, {"times", 1}, {"status", 500}, {"body", ""}});
        QVERIFY(std::holds_alternative<ServiceError>(
            outcomeOf<PromptRecords::Prompt>(PromptEndpoints::createPrompt({"a", "b"}, "k"))));

        // The record's icon is an empty string, which is accepted further down; only the missing
        // key makes decoding fail.
        QJsonObject missingIcon = record();
        missingIcon.remove("icon");
        m_fake.addScenario({{"path", create}, {"times", 1}, {"code", 0}, {"data", missingIcon}});
        QVERIFY(std::holds_alternative<ServiceError>(
            outcomeOf<PromptRecords::Prompt>(PromptEndpoints::createPrompt({"a", "b"}, "k"))));

        QJsonObject wholeId = record();
        // An id with a fraction must be refused, not cut to 12.
        wholeId["id"] = 12.5;
        m_fake.addScenario({{"path", create}, {"times", 1}, {"code", 0}, {"data", wholeId}});
        QVERIFY(std::holds_alternative<ServiceError>(
            outcomeOf<PromptRecords::Prompt>(PromptEndpoints::createPrompt({"a", "b"}, "k"))));

        m_fake.addScenario({{"path", create}, {"times", 1}, {"code", 0}, {"data", record()}});
        const Create made = outcomeOf<PromptRecords::Prompt>(PromptEndpoints::createPrompt({"a", "b"}, "k"));
        QCOMPARE(std::get<0>(made)->id, 12);
        QCOMPARE(std::get<0>(made)->use, QStringList{"ask"});

        const QString list = "/v1/prompt/list_all";
        // The key is case-sensitive: "list" is refused here, and the same content under "List" is
        // accepted in the next step.
        m_fake.addScenario({{"path", list},
                            {"times", 1},
                            {"code", 0},
                            {"data", QJsonObject{{"list", QJsonArray{record()}}}}});
        QVERIFY(std::holds_alternative<ServiceError>(
            outcomeOf<PromptRecords::ListPage>(PromptEndpoints::listAllPrompts(1))));
        m_fake.addScenario({{"path", list},
                            {"times", 1},
                            {"code", 0},
                            {"data", QJsonObject{{"List", QJsonArray{record()}}}}});
        const List unpaged = outcomeOf<PromptRecords::ListPage>(PromptEndpoints::listAllPrompts(1));
        QCOMPARE(std::get<0>(unpaged)->list.size(), 1);
        // A listing without pager numbers is still valid and counts as the last page.
        QVERIFY(!std::get<0>(unpaged)->pager);
        QVERIFY(!std::get<0>(unpaged)->hasMore());

        m_fake.addScenario(
            {{"path", "/v1/prompt/edit"}, {"times", 1}, {"code", 0}, {"data", QJsonArray{1, 2}}});
        // AnyJson takes a payload of any shape, so the array does not turn the edit into an error.
        const Edit edited = outcomeOf<AnyJson>(PromptEndpoints::editPrompt("12", {"a", "b"}));
        QVERIFY(std::holds_alternative<std::optional<AnyJson>>(edited));
    }

    // Whether another page follows, by the pager's numbers; a product beyond 64 bits is beyond any total.
    void morePages_data()
    {
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("pageSize");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("more");
        // This is 2^62, so four times it is 2^64. Wrapped to 64 bits that product would be 0, and
        // 0 < 100 would wrongly announce another page.
        const qint64 big = qint64(1) << 62;
        // More pages follow while page times page size is below the total: 1 * 100 = 100 is below
        // 250, but in the next row 3 * 100 = 300 is not below 300. A page size of 0 gives 0, which
        // is below 5.
        QTest::newRow("first of three") << qint64(1) << qint64(100) << qint64(250) << true;
        QTest::newRow("last, exactly full") << qint64(3) << qint64(100) << qint64(300) << false;
        QTest::newRow("page size 0") << qint64(1) << qint64(0) << qint64(5) << true;
        QTest::newRow("product past 64 bits") << big << qint64(4) << qint64(100) << false;
        QTest::newRow("negative product past 64 bits") << -big << qint64(4) << qint64(100) << true;
        // The product, 2^62, still fits and is below 2^63 - 1, so the comparison must hold near
        // the upper limit too.
        QTest::newRow("largest total") << big << qint64(1) << std::numeric_limits<qint64>::max() << true;
    }
    void morePages()
    {
        QFETCH(qint64, page);
        QFETCH(qint64, pageSize);
        QFETCH(qint64, total);
        QFETCH(bool, more);
        PromptRecords::ListPage listed;
        // The pager takes the page size before the page, the reverse of the column order above.
        listed.pager = PromptRecords::Pager{pageSize, page, total};
        QCOMPARE(listed.hasMore(), more);
    }

    // Texts the program shows are cut where the record is read; a cut keeps surrogate pairs whole.
    void longTextsAreCut_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("bound");
        // One row per text field. The name-like fields and the placeholder share the line bound,
        // while content and icon have their own.
        QTest::newRow("name") << "name" << int(ReplyTextBounds::line);
        QTest::newRow("display name") << "display_name" << int(ReplyTextBounds::line);
        QTest::newRow("short name") << "short_name" << int(ReplyTextBounds::line);
        QTest::newRow("placeholder") << "placeholder" << int(ReplyTextBounds::line);
        QTest::newRow("text") << "content" << int(ReplyTextBounds::promptText);
        QTest::newRow("icon") << "icon" << int(ReplyTextBounds::icon);
    }
    void longTextsAreCut()
    {
        QFETCH(QString, field);
        QFETCH(int, bound);
        QJsonObject json = record();
        // One character short of the bound, then a pair that would straddle it.
        json[field] = QString(bound - 1, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(100000);
        const std::optional<PromptRecords::Prompt> read = PromptRecords::Prompt::fromJson(json);
        QVERIFY(read);
        // Going back through toJson lets one test reach each field by its JSON name.
        const QJsonObject back = read->toJson();
        // The result is one short of the bound. With a bound of 10, nine letters would be kept and
        // the pair at positions 10 and 11 dropped whole, since keeping half of it would leave a
        // lone surrogate.
        QCOMPARE(back[field].toString(), QString(bound - 1, QLatin1Char('a')));
        QJsonObject shortOne = record();
        shortOne[field] = QStringLiteral("kept");
        QCOMPARE(PromptRecords::Prompt::fromJson(shortOne)->toJson()[field].toString(), QStringLiteral("kept"));
    }

    // The fake's routes round-trip create, edit, order and delete for one user, and page the listing.
    void fakeRoundTrip()
    {
        // The steps build on each other: the id created here is edited, listed and deleted below,
        // so their order matters.
        const auto made =
            outcomeOf<PromptRecords::Prompt>(PromptEndpoints::createPrompt({"Mine", "Do it"}, "custom_1"));
        const qint64 id = std::get<0>(made)->id;
        QVERIFY(std::holds_alternative<std::optional<AnyJson>>(
            outcomeOf<AnyJson>(PromptEndpoints::editPrompt(QString::number(id), {"Mine 2", "Do it"}))));
        QVERIFY(std::holds_alternative<std::optional<AnyJson>>(
            outcomeOf<AnyJson>(PromptEndpoints::savePromptOrder("<<chat>>", "custom_1,translate"))));
        const auto order = outcomeOf<PromptRecords::Order>(PromptEndpoints::getPromptOrder());
        // The order is sent as one comma-separated string and comes back as a list, under the use
        // it was saved for.
        QCOMPARE(*std::get<0>(order)->chat, (QStringList{"custom_1", "translate"}));
        auto listed = outcomeOf<PromptRecords::ListPage>(PromptEndpoints::listAllPrompts(1));
        // The new prompt is listed last and already carries the edited name, so this covers both
        // the create and the edit.
        QCOMPARE(std::get<0>(listed)->list.last().name, QStringLiteral("Mine 2"));
        QVERIFY(!std::get<0>(listed)->hasMore());
        QVERIFY(std::holds_alternative<std::optional<AnyJson>>(
            outcomeOf<AnyJson>(PromptEndpoints::deletePrompt(QString::number(id)))));
        listed = outcomeOf<PromptRecords::ListPage>(PromptEndpoints::listAllPrompts(1));
        // With the created prompt gone, the entry that ends the listing has another key than
        // "custom_1".
        QCOMPARE(std::get<0>(listed)->list.last().key, QStringLiteral("summarize"));
        // Deleting the same id again must fail with code 1000, which shows that the first deletion
        // took effect in the fake. std::get throws if this succeeds instead.
        QCOMPARE(
            std::get<ServiceError>(outcomeOf<AnyJson>(PromptEndpoints::deletePrompt(QString::number(id))))
                .code,
            1000);
    }
};

QTEST_GUILESS_MAIN(tst_PromptEndpoints)
#include "tst_PromptEndpoints.moc"
