/*
 * Checks the parts of the service layer that work without a connection: decoding replies,
 * converting errors, building addresses, headers and queries, chaining interceptors and masking
 * log text. The tests pass in hand-made JSON or settings and compare the result directly, so no
 * event loop is involved. The one state they share is the process-wide configuration, which is
 * reset before each test. A helper builds a valid sign-in reply, from which the rows leave out or
 * replace single fields.
 */
#include "Service/Pipeline/JsonReader.h"
#include "Service/Pipeline/LogRedaction.h"
#include "Service/Pipeline/ReplyTextBounds.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceError.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"
#include "Service/SystemRobots.h"
#include "Service/UserLogin.h"

#include <QJsonDocument>
#include <QTest>

using AINetwork::UserLogin::ResultModel;
using AINetwork::PublicConfigure;

namespace {
// Builds a sign-in reply that decodes, then applies the changes and after them the removals, so a
// key named in both ends up absent. Only top-level keys are replaced: to alter one field of the
// token, the whole token object has to be given.
QByteArray recordJson(const QJsonObject &changes = {}, const QStringList &removed = {})
{
    QJsonObject record{{"id", "u1"},
                       {"email", "a@b.c"},
                       {"phone", ""},
                       {"avatar", ""},
                       {"register_type", "device"},
                       {"nickname", "Guest"},
                       {"token", QJsonObject{{"token", "t"},
                                             {"expire_at", 1700000000},
                                             {"refresh_token", "r"},
                                             {"refresh_expire_at", 1800000000}}}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    for (const QString &key : removed)
        record.remove(key);
    return QJsonDocument(QJsonObject{{"code", 0}, {"msg", ""}, {"data", record}}).toJson();
}

// Records the order in which interceptors ran.
class TaggingInterceptor : public RequestInterceptor
{
public:
    explicit TaggingInterceptor(QByteArray tag)
        : m_tag(std::move(tag))
    {}
    void adapt(const QNetworkRequest &request, Completion completion) override
    {
        QNetworkRequest tagged = request;
        // Appends to what earlier interceptors left, so the header spells the order: "a" followed
        // by "b" gives "ab".
        tagged.setRawHeader("X-Order", request.rawHeader("X-Order") + m_tag);
        // Completes before adapt() returns, which lets the tests read the result right after the
        // call.
        completion(tagged);
    }

private:
    QByteArray m_tag;
};
} // namespace

class tst_ServiceModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Headers and interceptors set by one test would otherwise be merged into the requests of the
    // next.
    void init() { PublicConfigure::shared().reset(); }

    void signInRecordDecodesStrictly_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("complete") << recordJson() << true;
        QTest::newRow("no token") << recordJson({}, {"token"}) << true;
        // An absent token and a null token are equally acceptable, while the fields below must be
        // present and of the right type.
        QTest::newRow("null token") << recordJson({{"token", QJsonValue::Null}}) << true;
        QTest::newRow("no nickname") << recordJson({}, {"nickname"}) << false;
        // Null does not stand for an empty text: the record above has an empty phone and decodes,
        // but a null e-mail does not.
        QTest::newRow("null email") << recordJson({{"email", QJsonValue::Null}}) << false;
        QTest::newRow("numeric id") << recordJson({{"id", 7}}) << false;
        // The token is optional only as a whole; once present it needs all its fields.
        QTest::newRow("token without expiry")
            << recordJson(
                   {{"token", QJsonObject{{"token", "t"}, {"refresh_token", "r"}, {"refresh_expire_at", 1}}}})
            << false;
        // A time of 1.5 is refused, not cut to 1.
        QTest::newRow("fractional expiry") << recordJson({{"token", QJsonObject{{"token", "t"},
                                                                                {"expire_at", 1.5},
                                                                                {"refresh_token", "r"},
                                                                                {"refresh_expire_at", 1}}}})
                                           << false;
        // A token goes into the headers of every later request: printable ASCII only.
        const auto withToken = [](const QString &token, const QString &refresh) {
            return recordJson({{"token", QJsonObject{{"token", token},
                                                     {"expire_at", 1},
                                                     {"refresh_token", refresh},
                                                     {"refresh_expire_at", 1}}}});
        };
        // Space and the ASCII punctuation marks are allowed. The rows below try the values just
        // outside the range: control characters, DEL and a letter beyond ASCII.
        QTest::newRow("token of every printable character")
            << withToken("Bearer a.b-c_d~e+f/g= !\"#$%&'()*,:;<>?@[\\]^`{|}", "r") << true;
        QTest::newRow("token with CR LF") << withToken("t\r\nx-injected: 1", "r") << false;
        QTest::newRow("token with a line feed") << withToken("t\nx", "r") << false;
        // The NUL is added as a separate character, because a plain C string would end at it.
        QTest::newRow("token with a NUL") << withToken(QStringLiteral("t") + QChar(0) + "x", "r") << false;
        QTest::newRow("token with a tab") << withToken("t\tx", "r") << false;
        QTest::newRow("token with DEL") << withToken("t\x7fx", "r") << false;
        QTest::newRow("token with a letter beyond ASCII") << withToken(QString::fromUtf8("t\u00e9"), "r") << false;
        // The refresh token is held to the same rule as the token.
        QTest::newRow("refresh token with CR LF") << withToken("t", "r\r\nx-injected: 1") << false;
        // The envelope is checked as strictly as the record: code, msg and data must all be there,
        // and the code must be a number.
        QTest::newRow("envelope without data") << QByteArray(R"({"code":0,"msg":""})") << false;
        QTest::newRow("envelope without msg") << QByteArray(R"({"code":0,"data":{}})") << false;
        QTest::newRow("string code") << QByteArray(R"({"code":"0","msg":"","data":{}})") << false;
    }
    void signInRecordDecodesStrictly()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QString why;
        const auto envelope = AINetwork::ResultModal<ResultModel>::fromJson(json, &why);
        QCOMPARE(envelope.has_value(), decodes);
        // The reason is filled exactly when decoding fails, so an empty reason can be relied on as
        // a sign of success.
        QCOMPARE(why.isEmpty(), decodes);
    }

    // The profile's and the bot directory's texts the program shows are cut where the reply is read.
    void shownTextsAreCut_data()
    {
        QTest::addColumn<QString>("record"); // "profile" or "bot"
        QTest::addColumn<QString>("key");
        // The bounds are the program's own constants, converted to int for the column, so the rows
        // follow them when they change.
        QTest::addColumn<int>("bound");
        using namespace AINetwork::ReplyTextBounds;
        QTest::newRow("nickname") << "profile" << "nickname" << int(line);
        QTest::newRow("e-mail") << "profile" << "email" << int(line);
        QTest::newRow("phone") << "profile" << "phone" << int(line);
        QTest::newRow("bot name") << "bot" << "name" << int(line);
        QTest::newRow("bot category") << "bot" << "category" << int(line);
        QTest::newRow("bot first command") << "bot" << "first_command" << int(line);
        QTest::newRow("bot signature") << "bot" << "signature" << int(description);
        QTest::newRow("bot greeting") << "bot" << "greeting" << int(description);
        QTest::newRow("bot prompt") << "bot" << "prompt" << int(promptText);
    }
    void shownTextsAreCut()
    {
        QFETCH(QString, record);
        QFETCH(QString, key);
        QFETCH(int, bound);
        // About four million characters, far over the bounds. The reply must still decode and keep
        // exactly the first characters up to the bound: too long a text is shortened, not refused.
        const QString huge(4 * 1024 * 1024, QLatin1Char('x'));
        const QString cut(bound, QLatin1Char('x'));
        if (record == "profile") {
            const auto envelope = AINetwork::ResultModal<ResultModel>::fromJson(recordJson({{key, huge}}));
            QVERIFY(envelope);
            // Reading the field back through toJson() lets one lookup by key serve all the profile
            // rows.
            QCOMPARE(envelope->data.toJson().value(key).toString(), cut);
            return;
        }
        // A complete record, so that decoding can fail only because of the field under test, which
        // insert() then overwrites.
        QJsonObject bot{{"bot_id", 4001}, {"local_id", 1},      {"creator", 0},      {"name", "Chef"},
                        {"prompt", "p"},  {"gender", 0},        {"category", "c"},   {"avatar", ""},
                        {"signature", "s"}, {"bot_type", 1},    {"first_command", ""}, {"greeting", "g"},
                        {"update_time", 1}, {"create_time", 1}};
        bot.insert(key, huge);
        const auto robot = AINetwork::SystemRobots::Robot::fromJson(bot);
        QVERIFY(robot);
        // Maps the row's key to the decoded member. The last branch takes any other key as the
        // prompt, so a new row needs a branch of its own.
        const QString read = key == "name"            ? robot->name
                             : key == "category"      ? robot->category
                             : key == "first_command" ? robot->firstCommand
                             : key == "signature"     ? robot->signature
                             : key == "greeting"      ? robot->greeting
                                                      : robot->prompt;
        QCOMPARE(read, cut);
    }

    void signInRecordKeeps64BitTimesAndRoundTrips()
    {
        // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; read through
        // a double it would become 9007199254740992. The negative time shows that the sign is kept
        // too.
        const QByteArray json = R"({"code":0,"msg":"","data":{"id":"u","email":"","phone":"","avatar":"",
            "register_type":"phone","nickname":"n","token":{"token":"t","expire_at":9007199254740993,
            "refresh_token":"r","refresh_expire_at":-5}}})";
        const auto envelope = AINetwork::ResultModal<ResultModel>::fromJson(json);
        QVERIFY(envelope);
        QCOMPARE(envelope->data.token->expireAt, Q_INT64_C(9007199254740993));
        QCOMPARE(envelope->data.token->refreshExpireAt, Q_INT64_C(-5));
        QVERIFY(!envelope->data.isDeviceSignIn());
        // Writing the record and reading it again must give an equal one, including the large
        // time.
        QCOMPARE(ResultModel::fromJson(envelope->data.toJson()), envelope->data);

        ResultModel tokenless = envelope->data;
        tokenless.token.reset();
        // A missing token leaves the key out altogether and does not write an empty or null one.
        QVERIFY(!tokenless.toJson().contains(QLatin1String("token")));
    }

    // A null or absent key yields no value and is no error; a value of the wrong type is an error,
    // which the reader remembers.
    void optionalKeysMayBeAbsentOrNullButNotMistyped()
    {
        JsonReader reader(QJsonObject{{"s", QJsonValue::Null}, {"n", 42}, {"b", true}});
        QCOMPARE(reader.optionalString("s"), std::nullopt);
        QCOMPARE(reader.optionalInt64("n"), std::optional<qint64>(42));
        QCOMPARE(reader.optionalBoolean("b"), std::optional(true));
        QCOMPARE(reader.optionalBoolean("absent"), std::nullopt);
        // Checked before the mistyped read below, since that one leaves the reader in its failed
        // state.
        QVERIFY(reader.ok());
        QVERIFY(reader.boolean("b"));
        QCOMPARE(reader.optionalString("n"), std::nullopt);
        QVERIFY(!reader.ok());
        // The message names the offending key, which is what makes a failed decode traceable.
        QVERIFY(reader.error().contains("\"n\""));
    }

    void envelopeWithoutDataAcceptsAbsentAndNull()
    {
        using Envelope = AINetwork::ResultNoDataModal<ResultModel>;
        QVERIFY(Envelope::fromJson(R"({"code":0,"msg":""})"));
        QVERIFY(Envelope::fromJson(R"({"code":3,"msg":"x","data":null})"));
        // Data may be missing, but when it is there it has to decode in full; an id alone is not
        // enough.
        QVERIFY(!Envelope::fromJson(R"({"code":0,"msg":"","data":{"id":"only"}})"));
    }

    // Only a JSON object gives a result. An array and broken text give none, which differs from
    // "{}", a valid object that happens to be empty.
    void dictionaryFromJSONData()
    {
        QVERIFY(!AINetwork::dictionaryFromJSONData("[1,2]"));
        QVERIFY(!AINetwork::dictionaryFromJSONData("{broken"));
        QCOMPARE(AINetwork::dictionaryFromJSONData("{}"), QJsonObject());
        QCOMPARE(AINetwork::dictionaryFromJSONData(R"({"a":1})")->value("a").toInt(), 1);
    }

    // The reply column matters only for refused tokens, whose converted code is read from the
    // reply. The other kinds convert to 0.
    void errorConversion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QJsonValue>("reply");
        QTest::addColumn<int>("code");
        const auto reply = [](const QJsonValue &code) {
            return QJsonValue(QJsonObject{{"code", code}, {"msg", "m"}});
        };
        QTest::newRow("token refused 1006") << int(RequestError::Kind::tokenInvalid) << reply(1006) << 1006;
        QTest::newRow("token refused 1002") << int(RequestError::Kind::tokenInvalid) << reply(1002) << 1002;
        // Numbers are cut toward zero (1001.7 gives 1001) and true counts as 1, but a string is
        // not parsed, so "1001" gives 0.
        QTest::newRow("fractional code") << int(RequestError::Kind::tokenInvalid) << reply(1001.7) << 1001;
        QTest::newRow("boolean code") << int(RequestError::Kind::tokenInvalid) << reply(true) << 1;
        QTest::newRow("string code") << int(RequestError::Kind::tokenInvalid) << reply("1001") << 0;
        QTest::newRow("transport") << int(RequestError::Kind::transport) << QJsonValue() << 0;
        QTest::newRow("decoding") << int(RequestError::Kind::decoding) << QJsonValue() << 0;
        QTest::newRow("missing body") << int(RequestError::Kind::missingBody) << QJsonValue() << 0;
        QTest::newRow("adaptation") << int(RequestError::Kind::adaptation) << QJsonValue() << 0;
    }
    void errorConversion()
    {
        QFETCH(int, kind);
        QFETCH(QJsonValue, reply);
        QFETCH(int, code);
        // Starts as a decoding error, so the decoding row needs no case of its own and falls to
        // the default branch.
        RequestError error = RequestError::decoding(QStringLiteral("x"));
        switch (RequestError::Kind(kind)) {
        case RequestError::Kind::tokenInvalid:
            error = RequestError::tokenInvalid(reply, 200);
            // The unconverted error says 1001 for every refused token, whatever the reply holds;
            // only the conversion below brings out the reply's code.
            QCOMPARE(error.code, 1001);
            break;
        case RequestError::Kind::transport:
            error = RequestError::transport(1, QStringLiteral("Connection refused"));
            break;
        case RequestError::Kind::missingBody:
            error = RequestError::missingBody(500);
            break;
        case RequestError::Kind::adaptation:
            error = RequestError::adaptation(TokenError::uninit);
            break;
        default:
            break;
        }
        const ServiceError converted = AINetwork::nsErrorFromRequestError(error);
        QCOMPARE(converted.code, code);
        // The description moves into the domain, the field that the user's error text falls back
        // on for codes without an entry.
        QCOMPARE(converted.domain, error.description);
    }

    // Converting no error still yields a complete error with a fixed text and code, so callers do
    // not have to handle an empty result.
    void errorConversionWithoutError()
    {
        const ServiceError converted = AINetwork::nsErrorFromRequestError(std::nullopt);
        QCOMPARE(converted.domain, QStringLiteral(u"未知错误"));
        QCOMPARE(converted.code, 567890);
    }

    void baseAddressByEnvironment()
    {
        // An environment number of 3 gives the same address as 1, while 0 and 2 each differ from
        // it.
        QCOMPARE(AINetwork::baseURL(3), AINetwork::baseURL(1));
        QVERIFY(AINetwork::baseURL(0) != AINetwork::baseURL(1));
        QVERIFY(AINetwork::baseURL(2) != AINetwork::baseURL(1));
        QVERIFY(AINetwork::baseURL(1).path().endsWith(QLatin1String("/api")));
        // The path is appended to the base path, so the "/api" part is kept even when the argument
        // starts with a slash.
        QCOMPARE(AINetwork::serviceURL("/v1/user/delete").path(),
                 AINetwork::baseURL().path() + "/v1/user/delete");
        QCOMPARE(AINetwork::serviceURL("v1/user/info"), AINetwork::serviceURL("/v1/user/info"));
        QVERIFY(AINetwork::isServiceURL(AINetwork::serviceURL("v1/x")));
        QVERIFY(!AINetwork::isServiceURL(QUrl("https://elsewhere.example/api/v1/x")));
    }

    // The columns are optional because no headers and an empty list are different inputs: a caller
    // who passes none receives the shared list as it is.
    void headerMerge_data()
    {
        QTest::addColumn<std::optional<HTTPHeaders>>("shared");
        QTest::addColumn<std::optional<HTTPHeaders>>("caller");
        QTest::addColumn<std::optional<HTTPHeaders>>("expected");
        const HTTPHeaders shared{{"Authorization", "shared-token"}, {"X-Common", "c"}};
        QTest::newRow("no caller headers: the shared list")
            << std::optional(shared) << std::optional<HTTPHeaders>() << std::optional(shared);
        // The caller's entries come first and keep their order. The shared Authorization is
        // skipped since the caller has one, and X-Common is added at the end.
        QTest::newRow("caller's Authorization wins, others appended in shared order")
            << std::optional(shared) << std::optional(HTTPHeaders{{"X-Mine", "m"}, {"Authorization", "mine"}})
            << std::optional(HTTPHeaders{{"X-Mine", "m"}, {"Authorization", "mine"}, {"X-Common", "c"}});
        // Only a name spelled exactly alike counts as the caller's own. With "authorization" the
        // shared entry takes over that position, so the list does not end up with two entries for
        // one header.
        QTest::newRow("differently cased name is replaced in place by the shared one")
            << std::optional(shared) << std::optional(HTTPHeaders{{"authorization", "mine"}})
            << std::optional(HTTPHeaders{{"Authorization", "shared-token"}, {"X-Common", "c"}});
        QTest::newRow("no shared headers: the caller's alone")
            << std::optional<HTTPHeaders>() << std::optional(HTTPHeaders{{"X-Mine", "m"}})
            << std::optional(HTTPHeaders{{"X-Mine", "m"}});
    }
    void headerMerge()
    {
        QFETCH(std::optional<HTTPHeaders>, shared);
        QFETCH(std::optional<HTTPHeaders>, caller);
        QFETCH(std::optional<HTTPHeaders>, expected);
        PublicConfigure::shared().setHeaders(shared);
        // The address has to belong to the service, because the shared Authorization is withheld
        // from other hosts.
        const auto prepared =
            PublicConfigure::shared().prepareRequest(AINetwork::serviceURL("v1/x"), true, true, caller);
        QCOMPARE(prepared.headers, expected);
        // With the second argument false the shared headers stay out, and the caller's come back
        // unchanged, even when there are none.
        const auto unshared =
            PublicConfigure::shared().prepareRequest(AINetwork::serviceURL("v1/x"), false, true, caller);
        QCOMPARE(unshared.headers, caller);
    }

    // A value that is not printable ASCII never reaches the request: it would split the header.
    void unsafeHeaderValuesAreLeftOut()
    {
        // One bad value, one good header and one bad name: a fault in either half drops that
        // header alone and leaves the others in place.
        const HTTPHeaders headers{{"Authorization", "t\r\nx-injected: 1"}, {"X-Common", "c"}, {"X-Bad\n", "v"}};
        QNetworkRequest request;
        // Expected messages have to be announced before the call that logs them, and the test
        // fails if one does not appear. The message has the header's name but not its value, and a
        // line break in the name is written as %0A.
        QTest::ignoreMessage(QtWarningMsg, "header left out, not printable ASCII: Authorization");
        QTest::ignoreMessage(QtWarningMsg, "header left out, not printable ASCII: X-Bad%0A");
        headers.applyTo(request);
        QCOMPARE(request.rawHeaderList(), QList<QByteArray>{"X-Common"});
    }

    void sharedTokenStaysOnTheServiceHost()
    {
        PublicConfigure::shared().setHeaders(HTTPHeaders{{"Authorization", "secret"}, {"X-Common", "c"}});
        const auto prepared =
            PublicConfigure::shared().prepareRequest(QUrl("https://cdn.elsewhere.example/a.png"), true, true);
        // Other hosts lose only the Authorization header; the remaining shared headers still go
        // out.
        QCOMPARE(prepared.headers, std::optional(HTTPHeaders{{"X-Common", "c"}}));
    }

    void interceptorsRunSharedFirstCallerLast()
    {
        // With no shared interceptor and none from the caller, the result holds no interceptor, so
        // users of it must check before calling.
        QVERIFY(!PublicConfigure::shared().prepareRequest(QUrl(), true, true).interceptor);
        PublicConfigure::shared().appendInterceptor(std::make_shared<TaggingInterceptor>("a"));
        PublicConfigure::shared().appendInterceptor(std::make_shared<TaggingInterceptor>("b"));
        const auto caller = std::make_shared<TaggingInterceptor>("z");
        QByteArray order;
        // The combined interceptor passes the request from one to the next. "abz" shows the shared
        // ones in the order they were added, then the caller's, which therefore sees the changes
        // of the others.
        PublicConfigure::shared()
            .prepareRequest(QUrl(), true, true, std::nullopt, caller)
            .interceptor->adapt(QNetworkRequest(), [&order](const RequestInterceptor::Outcome &outcome) {
                order = std::get<QNetworkRequest>(outcome).rawHeader("X-Order");
            });
        QCOMPARE(order, QByteArray("abz"));
        // With the third argument false the two shared interceptors are skipped, and the caller's
        // still runs.
        PublicConfigure::shared()
            .prepareRequest(QUrl(), true, false, std::nullopt, caller)
            .interceptor->adapt(QNetworkRequest(), [&order](const RequestInterceptor::Outcome &outcome) {
                order = std::get<QNetworkRequest>(outcome).rawHeader("X-Order");
            });
        QCOMPARE(order, QByteArray("z"));
    }

    void urlEncoding()
    {
        const QJsonObject parameters{{"q", "a+b&c=d é"},
                                     {"n", 5},
                                     {"flag", true},
                                     {"list", QJsonArray{1, 2}},
                                     {"nested", QJsonObject{{"k", "v"}}}};
        // QJsonObject keeps its keys sorted, so the order does not follow the list above. True
        // becomes 1, an array repeats its key with "[]", a nested key goes in brackets, a space
        // becomes %20 and "é" is written as its two UTF-8 bytes.
        QCOMPARE(AINetwork::urlEncodedParameters(parameters),
                 QByteArray("flag=1&list%5B%5D=1&list%5B%5D=2&n=5&nested%5Bk%5D=v&q=a%2Bb%26c%3Dd%20%C3%A9"));
    }

    void redactionMasksSecretsAndCapsLength()
    {
        // Needed for the "echo" field below: its name gives no hint of a secret, so the value is
        // recognised only by matching the token currently in the shared headers.
        PublicConfigure::shared().setHeader("Authorization", "live-token-123");
        const QByteArray body =
            R"({"code":1101,"msg":"x","data":{"token":"abc","refresh_token":"def",)"
            R"("email":"someone@example.com","phone":"+86 138-0013-8000","echo":"live-token-123"}})";
        const QString redacted = AINetwork::redactedForLog(body);
        for (const char *secret : {"abc", "def", "someone@example.com", "138-0013-8000", "live-token-123"})
            QVERIFY2(!redacted.contains(QLatin1String(secret)), secret);
        // The service code has to survive the masking, or the log line would be useless for
        // finding a fault.
        QVERIFY(redacted.contains(QLatin1String("1101")));
        // The result may be somewhat longer than the 100 characters asked for, but must stay far
        // below the 5000 put in.
        QVERIFY(AINetwork::redactedForLog(QByteArray(5000, 'x'), 100).size() < 200);
    }
};

QTEST_GUILESS_MAIN(tst_ServiceModels)
#include "tst_ServiceModels.moc"
