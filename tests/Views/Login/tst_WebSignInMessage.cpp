/*
 * Checks two functions: one turns the sign-in page's message into an optional record, the other
 * derives the page's address from the site's address. The helper message() wraps login data in the
 * form the reader expects, and the tests pass the result to read(). Two of the three tests run
 * from tables whose rows each give one input and, for the address, the expected output. The tests
 * share no state, so their order does not matter.
 */
#include "Models/Login/WebSignInMessage.h"
#include "Models/Login/WebSignInModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// The page's message around `loginData`.
QJsonValue message(const QJsonValue &loginData)
{
    // The login data ends up as JSON inside a string inside JSON: the inner object is written out
    // as compact text, and that text becomes the value of "data".
    const QJsonObject root{{"loginData", loginData}};
    return QJsonObject{{"data", QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact))}};
}
} // namespace

// Reading the web sign-in page's result: the reading rules, and the messages that sign in nobody.
class tst_WebSignInMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aMinimalResultIsARecord()
    {
        const std::optional<SignInRecord> record = WebSignInMessage::read(message(QJsonObject{
            {"id", "u1"},
            {"register_type", "oauth2"},
            {"phone", 5551234},
            {"token", QJsonObject{{"token", "t"},
                                  {"refresh_token", "r"},
                                  {"expire_at", 1700000000.7},
                                  {"refresh_expire_at", "1800000000"}}}}));
        QVERIFY(record);
        const QJsonObject json = record->toJson();
        QCOMPARE(json.value("id").toString(), "u1");
        QCOMPARE(json.value("register_type").toString(), "oauth2");
        QCOMPARE(json.value("phone").toString(), "5551234");
        QCOMPARE(json.value("email").toString(), "");
        QCOMPARE(json.value("nickname").toString(), "");
        const QJsonObject token = json.value("token").toObject();
        // toInteger() gives 0 for text and for a number with a fraction, so these lines hold only
        // if 1700000000.7 was cut to 1700000000 and the text "1800000000" became a number.
        QCOMPARE(token.value("expire_at").toInteger(), 1700000000);
        QCOMPARE(token.value("refresh_expire_at").toInteger(), 1800000000);
        QCOMPARE(record->token(), std::optional<QString>("t"));
    }

    void messagesThatSignInNobody_data()
    {
        QTest::addColumn<QJsonValue>("body");
        const QJsonObject token{{"token", QJsonObject{{"token", "t"}}}};
        QTest::newRow("data as an object") << QJsonValue(QJsonObject{{"data", QJsonObject{{"loginData", token}}}});
        QTest::newRow("data not JSON") << QJsonValue(QJsonObject{{"data", "{"}});
        QTest::newRow("no loginData") << QJsonValue(QJsonObject{{"data", "{}"}});
        QTest::newRow("no token") << message(QJsonObject{{"id", "u1"}});
        QTest::newRow("empty token") << message(QJsonObject{{"id", "u1"}, {"token", QJsonObject{{"token", ""}}}});
        // A line break in either token refuses the whole message: in a line-based format such as
        // an HTTP header, the text after the break would count as a line of its own.
        QTest::newRow("token with CR LF")
            << message(QJsonObject{{"id", "u1"}, {"token", QJsonObject{{"token", "t\r\nx-injected: 1"}}}});
        QTest::newRow("token beyond ASCII")
            << message(QJsonObject{{"id", "u1"}, {"token", QJsonObject{{"token", QString::fromUtf8("t\u00e9")}}}});
        QTest::newRow("refresh token with a line feed") << message(QJsonObject{
            {"id", "u1"}, {"token", QJsonObject{{"token", "t"}, {"refresh_token", "r\nx-injected: 1"}}}});
        QTest::newRow("not an object") << QJsonValue("x");
    }
    void messagesThatSignInNobody()
    {
        QFETCH(QJsonValue, body);
        QVERIFY(!WebSignInMessage::read(body));
    }

    void pageAddress_data()
    {
        QTest::addColumn<QUrl>("site");
        QTest::addColumn<QUrl>("page");
        // The site's own path is dropped, so /en does not show in the page. A plain http site
        // loses its port 8080 along with its scheme, while a loopback site keeps both.
        QTest::newRow("web site") << QUrl("https://www.example.com/en") << QUrl("https://www.example.com/login/popup?isCNMacUser=1");
        QTest::newRow("plain http becomes https") << QUrl("http://www.example.com:8080") << QUrl("https://www.example.com/login/popup?isCNMacUser=1");
        QTest::newRow("loopback keeps http and port") << QUrl("http://127.0.0.1:4321/") << QUrl("http://127.0.0.1:4321/login/popup?isCNMacUser=1");
        QTest::newRow("no host") << QUrl("about:blank") << QUrl();
    }
    void pageAddress()
    {
        QFETCH(QUrl, site);
        QFETCH(QUrl, page);
        QCOMPARE(WebSignInModel::pageAddress(site), page);
    }
};

QTEST_GUILESS_MAIN(tst_WebSignInMessage)
#include "tst_WebSignInMessage.moc"
