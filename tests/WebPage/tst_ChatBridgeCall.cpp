// The text of the page's bridge calls, the records they carry, and how page messages are read.
#include "WebPage/Transcript/ChatBridgeCall.h"
#include "WebPage/Transcript/ChatMessageRecord.h"
#include "WebPage/Transcript/PageMessage.h"
#include "WebPage/Transcript/QuickAskMessage.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The payload of a call text, parsed back.
QJsonObject payloadOf(const QString &script, const QString &name)
{
    // Cuts off the fixed head and the closing bracket and parses what is left: for
    // window.chatBridge("logout", {}) that is {}. The head includes the blank after the comma, so
    // a change of spacing counts as a mismatch.
    const QString head = QStringLiteral("window.chatBridge(\"") + name + QStringLiteral("\", ");
    // A call of another shape returns the script itself under a key no payload uses, so the failed
    // comparison can be traced to the call text.
    if (!script.startsWith(head) || !script.endsWith(QLatin1Char(')')))
        return QJsonObject{{QStringLiteral("bad call text"), script}};
    const QString json = script.mid(head.size(), script.size() - head.size() - 1);
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

} // namespace

// Works on values alone: calls, records and page messages are built, turned to JSON and compared,
// with no page and no engine. Many checks are about keys that must be absent, since the page can
// tell a missing key from an empty one.
class tst_ChatBridgeCall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logoutIsExactlyAnEmptyObject()
    {
        // Compares the whole text, which also pins down the quotes and the spacing that
        // payloadOf() expects of the other calls.
        QCOMPARE(ChatBridgeCall::logout().script(), QStringLiteral("window.chatBridge(\"logout\", {})"));
    }

    void textSurvivesAsOneStatement()
    {
        // Mixes both kinds of quote, a backslash followed by the letter n, real line breaks, the
        // two Unicode line separators and a closing script tag. The backslash pair and the real
        // line break must not turn into each other.
        const QString tricky = QStringLiteral("He said \"hi\" and 'bye'\\n\nline two\r\n") + QChar(0x2028) +
                               QStringLiteral("sep") + QChar(0x2029) +
                               QStringLiteral("</script><script>alert(1)</script>");
        ChatMessageRecord record;
        record.id = QStringLiteral("q1");
        record.fromUser = true;
        record.content = tricky;
        const QString script = ChatBridgeCall::updateMessages({record}, {}, QStringLiteral("s1")).script();
        // Separators travel escaped, so no raw one can end a string literal.
        QVERIFY(!script.contains(QChar(0x2028)));
        QVERIFY(!script.contains(QChar(0x2029)));
        const QJsonObject payload = payloadOf(script, QStringLiteral("updateMessages"));
        const QJsonObject sent = payload.value(QStringLiteral("msgs")).toArray().first().toObject();
        // Equality after parsing shows that the escaping is undone in full and that no character
        // was dropped or replaced.
        QCOMPARE(sent.value(QStringLiteral("content")).toString(), tricky);
        // The record was given no session id; the one passed to updateMessages() is written into
        // the message.
        QCOMPARE(sent.value(QStringLiteral("sessionId")).toString(), QStringLiteral("s1"));
    }

    // Tests both sides of the limit: 10 is the largest size refused, and 11 is the smallest that
    // yields a call. A refused size gives an empty optional, so the caller has to check before
    // using it.
    void fontSizeBelowElevenIsNotSent()
    {
        QVERIFY(!ChatBridgeCall::updateFontSize(10));
        const auto call = ChatBridgeCall::updateFontSize(11);
        QVERIFY(call);
        QCOMPARE(call->payload(), (QJsonObject{{QStringLiteral("size"), 11}}));
    }

    void themeCarriesGroupFlagAsText()
    {
        // The flag is compared as text, so a JSON true or the number 1 would fail here.
        const QJsonObject group = ChatBridgeCall::updateTheme(QStringLiteral("dark"), {}, true).payload();
        QCOMPARE(group.value(QStringLiteral("isGroupChat")), QJsonValue(QStringLiteral("1")));
        const QJsonObject single = ChatBridgeCall::updateTheme(QStringLiteral("light"), {}, false).payload();
        QCOMPARE(single.value(QStringLiteral("isGroupChat")), QJsonValue(QStringLiteral("0")));
        const QJsonObject quick =
            ChatBridgeCall::updateResultTheme(QStringLiteral("light"), QStringLiteral("Copied")).payload();
        // The result page's theme shares the style argument but has no group flag, and its texts
        // hold the single key "copied".
        QVERIFY(!quick.contains(QStringLiteral("isGroupChat")));
        QCOMPARE(quick.value(QStringLiteral("localizable")).toObject().keys(),
                 QStringList{QStringLiteral("copied")});
    }

    void initMessageOptionalKeys()
    {
        const QJsonObject empty = ChatBridgeCall::initMessage({}, {}, QString(), QString()).payload();
        QCOMPARE(empty.value(QStringLiteral("messages")).toArray(), QJsonArray());
        // With no ids the list is not empty but holds one null, so code reading the payload still
        // finds a first element.
        QCOMPARE(empty.value(QStringLiteral("latestIds")).toArray(), QJsonArray{QJsonValue::Null});
        // Compared with a JSON false, so the key must be present; a missing key would not be
        // equal.
        QCOMPARE(empty.value(QStringLiteral("isDeviceLogIn")), QJsonValue(false));
        // Empty texts drop their keys altogether. The second half of the test passes "tip" and "s"
        // and finds both keys again.
        QVERIFY(!empty.contains(QStringLiteral("groupTip")));
        QVERIFY(!empty.contains(QStringLiteral("sessionId")));

        const QJsonObject full = ChatBridgeCall::initMessage({}, QStringList{QStringLiteral("a")},
                                                             QStringLiteral("tip"), QStringLiteral("s"))
                                     .payload();
        QCOMPARE(full.value(QStringLiteral("latestIds")).toArray(), QJsonArray{QStringLiteral("a")});
        QCOMPARE(full.value(QStringLiteral("groupTip")).toString(), QStringLiteral("tip"));
        QCOMPARE(full.value(QStringLiteral("sessionId")).toString(), QStringLiteral("s"));
    }

    // Uses two records to cover both roles: a question with a few optional fields set, and a guide
    // with others. A field left at its default must not appear in the JSON, not even as null.
    void recordLeavesOutWhatIsAbsent()
    {
        ChatMessageRecord question;
        question.id = QStringLiteral("q");
        question.fromUser = true;
        question.content = QStringLiteral("Hi");
        question.promptName = QStringLiteral("Summarize");
        question.createAt = QStringLiteral("Today 10:00");
        const QJsonObject q = question.toJson();
        QCOMPARE(q.value(QStringLiteral("role")).toString(), QStringLiteral("user"));
        QCOMPARE(q.value(QStringLiteral("type")).toString(), QStringLiteral("text"));
        // The error type is the number 0 when nothing went wrong, unlike QuickAskMessage, where it
        // reads as text.
        QCOMPARE(q.value(QStringLiteral("errorType")), QJsonValue(0));
        // The key is passed on as the failure message, because all these checks share one line.
        for (const char *key : {"avatar", "people", "policy", "model", "imageUrl", "quoteText",
                                "isAnswer4Image", "searchKeywords", "promptImage", "sessionId"})
            QVERIFY2(!q.contains(QLatin1String(key)), key);
        for (const QJsonValue &value : q)
            QVERIFY(!value.isNull());

        ChatMessageRecord guide;
        guide.id = QStringLiteral("g");
        // fromUser stays unset, which is what makes the role "assistant".
        guide.isGuide = true;
        guide.policy = QStringLiteral("Details");
        guide.isAnswer4Image = true;
        const QJsonObject g = guide.toJson();
        QCOMPARE(g.value(QStringLiteral("role")).toString(), QStringLiteral("assistant"));
        // No content was given, so the key is missing, while the question above shows it is
        // written when there is text.
        QVERIFY(!g.contains(QStringLiteral("content")));
        // The flag is written only when set; the question above, which leaves it alone, has no
        // such key.
        QCOMPARE(g.value(QStringLiteral("isAnswer4Image")), QJsonValue(true));
    }

    void initCookieHasOnlyTheAddress()
    {
        const QJsonObject payload =
            ChatBridgeCall::initCookie(QStringLiteral("https://x/v1/image/sign-cookie")).payload();
        // The complete key list is compared, so adding any field to this call fails the test.
        QCOMPARE(payload.keys(), QStringList{QStringLiteral("url")});
    }

    void quickAskMessage()
    {
        // A message still loading has its id and time but no error, so errorAction is left out.
        QuickAskMessage waiting;
        waiting.isLoading = true;
        waiting.id = QStringLiteral("11");
        waiting.createAt = QStringLiteral("10:00");
        const QJsonObject w = waiting.toJson();
        QCOMPARE(w.value(QStringLiteral("errorType")).toString(), QString());
        QVERIFY(!w.contains(QStringLiteral("errorAction")));
        QCOMPARE(w.value(QStringLiteral("id")).toString(), QStringLiteral("11"));

        QuickAskMessage failed;
        failed.isError = true;
        failed.errorType = QStringLiteral("login");
        failed.errorAction = QStringLiteral("Sign in");
        const QJsonObject f = failed.toJson();
        // The action text is stored under the error type as its key: "login" with "Sign in" gives
        // {"login": "Sign in"}.
        QCOMPARE(f.value(QStringLiteral("errorAction")).toObject(),
                 (QJsonObject{{QStringLiteral("login"), QStringLiteral("Sign in")}}));
        // Neither field was set on this message, so the keys are missing instead of holding empty
        // text.
        QVERIFY(!f.contains(QStringLiteral("id")));
        QVERIFY(!f.contains(QStringLiteral("createAt")));
    }

    // The accepted rows differ in what data holds: nothing, text or a number. Acceptance depends
    // on the action name, so the type of data does not matter here.
    void pageMessages_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("init") << QByteArray("{\"actionType\":\"init\"}") << true;
        QTest::newRow("clickLink") << QByteArray("{\"actionType\":\"clickLink\",\"data\":\"https://x\"}")
                                   << true;
        QTest::newRow("contentHeight")
            << QByteArray("{\"actionType\":\"contentHeight\",\"data\":120}") << true;
        QTest::newRow("compareAction")
            << QByteArray("{\"actionType\":\"compareAction\",\"data\":\"none\"}") << true;
        // A well-formed body is still refused when its action is not a known one, so a new page
        // action must be made known to PageMessage before it gets through.
        QTest::newRow("unknown action") << QByteArray("{\"actionType\":\"runScript\"}") << false;
        // The number is not turned into text, although text() does convert numbers for other
        // fields.
        QTest::newRow("action not text") << QByteArray("{\"actionType\":1}") << false;
        QTest::newRow("no action") << QByteArray("{\"data\":\"x\"}") << false;
        QTest::newRow("not an object") << QByteArray("[\"init\"]") << false;
    }

    void pageMessages()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        // The document is unwrapped by its own kind, so the array of the last row reaches
        // fromBody() as an array and is refused there, not turned into an empty object first.
        const QJsonValue value = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        QCOMPARE(PageMessage::fromBody(value).has_value(), accepted);
    }

    void pageMessageFields()
    {
        // One field for each JSON type. The action name has to be a known one, or there would be
        // no message to read fields from.
        const QByteArray body = "{\"actionType\":\"searchOnLine\",\"n\":120,\"f\":1.5,\"b\":true,\"z\":null,"
                                "\"a\":[1],\"o\":{\"k\":\"v\"},\"s\":\"web\"}";
        const auto message = PageMessage::fromBody(QJsonDocument::fromJson(body).object());
        QVERIFY(message);
        // Whole numbers come out without a decimal part, so 120 gives "120" and not "120.0".
        QCOMPARE(message->text(QStringLiteral("n")), QStringLiteral("120"));
        QCOMPARE(message->text(QStringLiteral("f")), QStringLiteral("1.5"));
        QCOMPARE(message->text(QStringLiteral("b")), QStringLiteral("true"));
        // With text(), null, an array and a missing field all give the same empty text, so it
        // cannot tell them apart.
        QCOMPARE(message->text(QStringLiteral("z")), QString());
        QCOMPARE(message->text(QStringLiteral("a")), QString());
        QCOMPARE(message->text(QStringLiteral("missing")), QString());
        // textForm() renders instead of dropping: missing and null both give "null", arrays and
        // objects give compact JSON, and text comes back without quotes around it.
        QCOMPARE(message->textForm(QStringLiteral("missing")), QStringLiteral("null"));
        QCOMPARE(message->textForm(QStringLiteral("z")), QStringLiteral("null"));
        QCOMPARE(message->textForm(QStringLiteral("a")), QStringLiteral("[1]"));
        QCOMPARE(message->textForm(QStringLiteral("o")), QStringLiteral("{\"k\":\"v\"}"));
        QCOMPARE(message->textForm(QStringLiteral("s")), QStringLiteral("web"));
        QCOMPARE(message->number(QStringLiteral("n")), 120.0);
        // Text that is not a number reads as 0, so a caller cannot tell it from a real zero.
        QCOMPARE(message->number(QStringLiteral("s")), 0.0);
    }
};

// No widgets or web pages are involved, so a core application is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(tst_ChatBridgeCall)
#include "tst_ChatBridgeCall.moc"
