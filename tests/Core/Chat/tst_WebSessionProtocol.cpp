/*
 * Feeds JSON messages straight into WebSessionProtocol and checks the availability, the model list
 * and the answers that come out of it, with no web page involved. Route holds one protocol
 * together with counters for its two callbacks and the error texts it logs. Most cases are tables:
 * a _data slot lists messages with the expected outcome, and the slot of the same name runs them
 * on a new Route. Availability and models change before handle() returns, while answers are
 * published later from the event loop and must be awaited.
 */
#include "Core/Chat/WebSession/WebSessionProtocol.h"
#include "Foundation/Log/AnalyticsSink.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using Available = WebSessionProtocol::WebAPIAvailable;
using Status = WebSessionProtocol::WebMessage::Status;

namespace {

// Objects become compact JSON text and strings stay as they are. Other kinds, such as arrays,
// would come out empty, because toString() converts nothing.
QString json(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return value.toString();
}

// Builds a message in the form the protocol reads, where content is a text that itself holds JSON.
// An object is encoded first, a string goes in unchanged, and the default leaves the key out
// altogether, which is not the same as an empty content.
QJsonObject body(const QString &title, const QJsonValue &content = QJsonValue::Undefined)
{
    QJsonObject result{{"title", title}};
    if (!content.isUndefined())
        result.insert("content", content.isString() ? content : QJsonValue(json(content)));
    return result;
}

QJsonObject state(bool useable, bool path)
{
    return body("chat-state", QJsonObject{{"isChatUseable", useable}, {"isChatPath", path}});
}

// The protocol with its calls and logged events counted.
struct Route
{
    int askedModels = 0;
    int reloads = 0;
    QStringList events;
    // The handle from addObserver, needed to take the observer off again.
    int observer;
    // Both callbacks hold the address of this Route, so it must not be copied or moved. As the
    // last member the protocol is destroyed first, while the counters still exist.
    WebSessionProtocol protocol{{[this] { ++askedModels; }, [this] { ++reloads; }}};

    Route()
    {
        // The sink is shared by the whole process and sees other events too, hence the filter by
        // name. An event without parameters adds an empty text, so it still counts in the
        // comparison.
        observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                if (name == QLatin1String("Network_webApi_error"))
                    events.append(parameters.value_or(QVariantMap()).value("error").toString());
            });
    }
    // The observer points into this object. Left in place, it would be called by events of later
    // Routes after this one is gone.
    ~Route() { AnalyticsSink::instance().removeObserver(observer); }

    void feed(const QJsonArray &bodies)
    {
        for (const QJsonValue &value : bodies)
            protocol.handle(value);
    }
};

} // namespace

class tst_WebSessionProtocol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void availability_data()
    {
        QTest::addColumn<QJsonArray>("bodies");
        QTest::addColumn<Available>("expected");
        QTest::addColumn<int>("askedModels");
        QTest::addColumn<QStringList>("events");

        QTest::newRow("both flags") << QJsonArray{state(true, true)} << Available::available << 1
                                    << QStringList();
        // Models are asked for whenever a state with content arrives, whatever its flags say, but
        // both flags must be true for the session to be available.
        QTest::newRow("not the chat path still asks for models")
            << QJsonArray{state(true, false)} << Available::unavailable << 1 << QStringList();
        // A missing flag counts as false.
        QTest::newRow("a flag missing")
            << QJsonArray{body("chat-state", QJsonObject{{"isChatUseable", true}})} << Available::unavailable
            << 1 << QStringList();
        // Without content the state is ignored: the status stays at initing and no models are
        // asked for.
        QTest::newRow("state without content")
            << QJsonArray{body("chat-state")} << Available::initing << 0 << QStringList();
        // The state comes first to make the session available, and the one request for models
        // stems from it. Signing out asks for none.
        QTest::newRow("signed out") << QJsonArray{state(true, true), body("chat-signout")}
                                    << Available::unavailable << 1 << QStringList();
        // The same kind of message can end an available session, but it doesn't move a session
        // that is still starting.
        QTest::newRow("error while initing") << QJsonArray{body("chat-error", QString("CLOUDFLARE"))}
                                             << Available::initing << 0 << QStringList();
        // The error text may arrive with its own quotation marks and must be recognised all the
        // same.
        QTest::newRow("quoted error while available")
            << QJsonArray{state(true, true), body("chat-error", QString("\"UNAUTHORIZED\""))}
            << Available::unavailable << 1 << QStringList();
        // Not every error ends the session: after this one it stays available.
        QTest::newRow("other error while available")
            << QJsonArray{state(true, true), body("chat-error", QString("TIMEOUT"))} << Available::available
            << 1 << QStringList();
        QTest::newRow("unknown title")
            << QJsonArray{body("chat-other", QString("{}"))} << Available::initing << 0 << QStringList();
        // A body of the wrong shape leaves the status alone and logs exactly one error event. An
        // unknown title, as in the row above, logs nothing.
        const QStringList refused{QStringLiteral("初始化失败 (-200)")};
        QTest::newRow("body not an object")
            << QJsonArray{QString("chat-state")} << Available::initing << 0 << refused;
        QTest::newRow("title not a text")
            << QJsonArray{QJsonObject{{"title", 3}, {"content", "{}"}}} << Available::initing << 0 << refused;
    }

    void availability()
    {
        QFETCH(QJsonArray, bodies);
        QFETCH(Available, expected);
        QFETCH(int, askedModels);
        QFETCH(QStringList, events);
        Route route;
        route.feed(bodies);
        // No wait is needed, since the status is up to date when handle() returns.
        QCOMPARE(route.protocol.availableStatus(), expected);
        QCOMPARE(route.askedModels, askedModels);
        QCOMPARE(route.events, events);
    }

    void models_data()
    {
        QTest::addColumn<QJsonValue>("content");
        QTest::addColumn<bool>("replaces");
        // Differs from the "m1" model the test puts in first, so that a replaced list can be told
        // from a kept one.
        const QJsonObject gpt{{"slug", "m2"}, {"title", "Model 2"}};
        QTest::newRow("a list") << QJsonValue(QJsonObject{{"models", QJsonArray{gpt}}}) << true;
        // An empty list is valid and clears the models, whereas content without a list keeps them.
        QTest::newRow("an empty list") << QJsonValue(QJsonObject{{"models", QJsonArray{}}}) << true;
        // One bad entry rejects the whole list: the valid "m2" before it is not taken over either.
        QTest::newRow("a model without slug")
            << QJsonValue(QJsonObject{{"models", QJsonArray{gpt, QJsonObject{{"title", "x"}}}}}) << false;
        QTest::newRow("a slug that is not a text")
            << QJsonValue(QJsonObject{{"models", QJsonArray{QJsonObject{{"slug", 1}, {"title", "x"}}}}})
            << false;
        QTest::newRow("no list") << QJsonValue(QJsonObject{}) << false;
        QTest::newRow("not JSON") << QJsonValue(QString("models")) << false;
    }

    void models()
    {
        QFETCH(QJsonValue, content);
        QFETCH(bool, replaces);
        Route route;
        const QList<WebSessionProtocol::GPTModel> first{{"m1", "Model 1"}};
        route.protocol.handle(
            body("chat-get-models",
                 QJsonObject{{"models", QJsonArray{QJsonObject{{"slug", "m1"}, {"title", "Model 1"}}}}}));
        // Makes sure that a known list is in place, as the rows are about replacing or keeping it.
        QCOMPARE(route.protocol.gptModels(), first);
        route.protocol.handle(body("chat-get-models", content));
        if (replaces)
            QVERIFY(route.protocol.gptModels() != first);
        else
            QCOMPARE(route.protocol.gptModels(), first);
    }

    void answers_data()
    {
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<bool>("published");
        // Rows that publish nothing fill status and text with 0 and an empty text, which are not
        // compared. The number of reloads is checked for every row.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("reloads");

        QTest::newRow("answering") << body("chat-answering", QJsonObject{{"originId", "o"},
                                                                         {"conversation_id", "c"},
                                                                         {"message_id", "m"},
                                                                         {"text", "Hel"}})
                                   << true << int(Status::receive) << "Hel" << 0;
        // The closing message only marks the end: its text is dropped, so "ignored" must not show.
        QTest::newRow("end has no text") << body("chat-answer-end", QJsonObject{{"originId", "o"},
                                                                                {"conversation_id", "c"},
                                                                                {"message_id", "m"},
                                                                                {"text", "ignored"}})
                                         << true << int(Status::end) << "" << 0;
        // An error carries its ids one level down, under "data", while the answering messages have
        // them at the top of the content.
        const QJsonObject data{{"originId", "o"}, {"conversation_id", "c"}};
        // Here "message" is JSON in a text inside content that is itself sent as a text, so it is
        // decoded twice. The text is looked for in detail.message, then in detail as a text, then
        // in the content's own text, and "..." stands in when there is none.
        QTest::newRow("error detail message")
            << body("chat-answer-error",
                    QJsonObject{{"data", data},
                                {"message", json(QJsonObject{{"detail", QJsonObject{{"message", "x"}}}})}})
            << true << int(Status::error) << "x" << 1;
        // The detail wins over the content's own text: "y" is shown and not "t".
        QTest::newRow("error detail text")
            << body("chat-answer-error", QJsonObject{{"data", data},
                                                     {"message", json(QJsonObject{{"detail", "y"}})},
                                                     {"text", "t"}})
            << true << int(Status::error) << "y" << 1;
        QTest::newRow("error text of the content")
            << body("chat-answer-error", QJsonObject{{"data", data}, {"message", "not json"}, {"text", "t"}})
            << true << int(Status::error) << "t" << 1;
        QTest::newRow("error without any text") << body("chat-answer-error", QJsonObject{{"data", data}})
                                                << true << int(Status::error) << "..." << 1;
        // An aborted fetch is not shown as an answer. In the error form below it doesn't cause a
        // reload either, unlike the other errors.
        QTest::newRow("aborted answer")
            << body("chat-answering",
                    QJsonObject{{"originId", "o"}, {"text", "AbortError: Fetch is aborted"}})
            << false << 0 << "" << 0;
        QTest::newRow("aborted error")
            << body("chat-answer-error",
                    QJsonObject{{"data", data}, {"text", "AbortError: Fetch is aborted"}})
            << false << 0 << "" << 0;
        QTest::newRow("no content") << body("chat-answering") << false << 0 << "" << 0;
    }

    void answers()
    {
        QFETCH(QJsonObject, message);
        QFETCH(bool, published);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(int, reloads);
        Route route;
        route.protocol.handle(message);
        // Reloads are counted at once, before the answer is published.
        QCOMPARE(route.reloads, reloads);
        QVERIFY(!route.protocol.webMessage()); // published a moment later
        if (!published) {
            // Publications keep their order: once a later answer shows, this one never will.
            route.protocol.handle(body("chat-answer-end", QJsonObject{{"originId", "later"}}));
            QTRY_VERIFY(route.protocol.webMessage().has_value());
            QCOMPARE(route.protocol.webMessage()->originId, QStringLiteral("later"));
            // Only the row without content logs an error. Aborted answers are dropped silently.
            const bool noContent = !message.contains("content");
            QCOMPARE(route.events, noContent
                                       ? QStringList{QStringLiteral("初始化失败未找到对应的 content (-200)")}
                                       : QStringList());
            return;
        }
        QTRY_VERIFY(route.protocol.webMessage().has_value());
        const WebSessionProtocol::WebMessage shown = *route.protocol.webMessage();
        QCOMPARE(int(shown.status), status);
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.originId, QStringLiteral("o"));
        QCOMPARE(shown.conversationId, std::optional<QString>(QStringLiteral("c")));
        // The error rows send no message_id, so the protocol has to supply an id of its own for
        // them.
        QVERIFY(shown.messageId.has_value() && !shown.messageId->isEmpty());
    }

    void answersKeepTheirOrderAndStopWithTheRoute()
    {
        // Held by pointer so that it can be destroyed in the middle of the test.
        auto route = std::make_unique<Route>();
        route->protocol.handle(body("chat-answering", QJsonObject{{"originId", "o"}, {"text", "a"}}));
        route->protocol.handle(body("chat-answering", QJsonObject{{"originId", "o"}, {"text", "ab"}}));
        // Before the first publication there is no message, and the default one with its empty
        // text stands in until "ab" shows.
        QTRY_COMPARE(route->protocol.webMessage().value_or(WebSessionProtocol::WebMessage()).text,
                     QStringLiteral("ab"));

        route->protocol.handle(body("chat-answering", QJsonObject{{"originId", "o"}, {"text", "abc"}}));
        // No event loop has run since handle(), so the publication of "abc" is still waiting at
        // this point.
        route.reset(); // the pending publication goes with it
        Route later;
        later.protocol.handle(body("chat-answer-end", QJsonObject{{"originId", "o"}}));
        // Waiting for the second Route runs the event loop, which would also deliver a publication
        // left over from the first and so reach a destroyed protocol.
        QTRY_VERIFY(later.protocol.webMessage().has_value());
    }
};

// Starts a core application without a GUI, which is enough for the event loop that the
// publications need.
QTEST_GUILESS_MAIN(tst_WebSessionProtocol)
#include "tst_WebSessionProtocol.moc"
