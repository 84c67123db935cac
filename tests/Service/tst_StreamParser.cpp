/*
 * Drives StreamParser with event streams and checks the answers it builds per model, the changes
 * it hands on and the service codes it reports. A test makes a parser for a list of models, passes
 * bytes to feed() and, where the end matters, calls finish() last; that call reads what is still
 * held back and closes the open answers. Answers are compared as one-line summaries of the form
 * model|text|cid|state, followed by error, ids or keywords where present. A parser carries state
 * from one call to the next, so each row or run builds a fresh one.
 */
#include "Service/Stream/StreamMessages.h"
#include "Service/Stream/StreamParser.h"
#include "StreamTestData.h"

#include <QRandomGenerator>
#include <QTest>

using AINetwork::StreamParser;
using End = StreamParser::End;
using namespace StreamTestData;

namespace {
// The order matters: answers come back in the order the models were asked, and the expected lists
// below rely on it.
const QStringList kGroup{QStringLiteral("gpt-3.5"), QStringLiteral("gpt-4"), QStringLiteral("claude")};

// What one step asks of the reply-code effects: bare codes and whole error replies.
QStringList reactions(const StreamParser::Update &update)
{
    QStringList result;
    // Within one step the bare codes are listed before the whole replies, so the list does not
    // show how the two kinds were mixed in the stream. Across steps the order is kept.
    for (int code : update.serviceCodes)
        result << QStringLiteral("code %1").arg(code);
    for (const StreamParser::ErrorReply &reply : update.errorReplies)
        result << QStringLiteral("reply %1 %2").arg(reply.code).arg(QString::fromUtf8(reply.body));
    return result;
}

// The final answers of a whole stream read in `chunks`, as the changes handed on after every step put
// them together, then every reaction of the run.
QStringList outcome(const QList<QByteArrayView> &chunks, const End &end = {})
{
    StreamParser parser(kGroup);
    // Starts empty and is filled only through applyChanges(), so the result proves that the handed
    // changes are enough to rebuild the answers without looking at parser.answers().
    QList<AINetwork::CompletionText::ResultTextModel> handed;
    QStringList reacted;
    auto step = [&](const StreamParser::Update &update) {
        reacted += reactions(update);
        // Changes are taken only when notify is set, as a receiver driven by that flag would do. A
        // change made without the flag would then be missing or late here.
        if (update.notify)
            StreamParser::applyChanges(handed, parser.takeChanges());
    };
    // The chunks are views and own no bytes: the body they point into must outlive this call.
    for (const QByteArrayView chunk : chunks)
        step(parser.feed(chunk));
    // Needed even after the last byte: an event without its closing empty line, a bare JSON error
    // and the errors of a cut-off stream come out only here.
    step(parser.finish(end));
    return summary(handed) + reacted;
}

// An envelope names no model, so it concerns the whole request. QJsonObject sorts its keys, which
// makes the output predictable: code 1101 with "busy" gives
// data:{"code":1101,"data":null,"msg":"busy"} and an empty line, and the expected reply bodies are
// that text without "data:".
QByteArray errorEnvelope(int code, const QString &msg)
{
    return "data:" +
           QJsonDocument(QJsonObject{{QStringLiteral("code"), code},
                                     {QStringLiteral("data"), QJsonValue::Null},
                                     {QStringLiteral("msg"), msg}})
               .toJson(QJsonDocument::Compact) +
           "\n\n";
}

// The same events with other line ends.
QByteArray withLineEnds(QByteArray stream, const char *lineEnd)
{
    // The stream is taken by value because replace() works in place. It touches each line feed in
    // the bytes, so with "\r\n" the empty line that ends an event becomes "\r\n\r\n".
    return stream.replace("\n", lineEnd);
}
} // namespace

class tst_StreamParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void groupStreamKeepsEachModelApart()
    {
        // gpt-4 is asked twice here: four names give three answers, so a repeated model shares one
        // slot.
        StreamParser parser(kGroup + QStringList{QStringLiteral("gpt-4")});
        QCOMPARE(parser.answers().size(), 3);

        // The two models take turns within one read; the pieces must be sorted by chat_model,
        // giving "A1 A2" and "B1 ", not joined in order of arrival.
        auto update = parser.feed(piece(QStringLiteral("gpt-3.5"), QStringLiteral("A1 ")) +
                                  piece(QStringLiteral("gpt-4"), QStringLiteral("B1 ")) +
                                  piece(QStringLiteral("gpt-3.5"), QStringLiteral("A2")));
        QVERIFY(update.notify);

        // A piece for a model that was not asked counts as decoded but changes nothing.
        const QStringList before = summary(parser.answers());
        // The flag tells that an event was read, not that an answer differs, so a receiver must
        // cope with an update that brings nothing new.
        QVERIFY(parser.feed(piece(QStringLiteral("palm"), QStringLiteral("x"))).notify);
        QCOMPARE(summary(parser.answers()), before);

        // The first conversation id sticks; 608 fails one model while the others go on.
        update =
            parser.feed(piece(QStringLiteral("gpt-3.5"), QStringLiteral(" A3"), QStringLiteral("other")) +
                        dataEvent({{QStringLiteral("chat_model"), QStringLiteral("gpt-4")},
                                   {QStringLiteral("code"), 608},
                                   {QStringLiteral("msg"), QStringLiteral("from service")}}) +
                        piece(QStringLiteral("claude"), QStringLiteral("C1")));
        QVERIFY(update.notify);
        // The 608 event names its model, so it is reported as a bare code and not as a whole error
        // reply. Its own msg, "from service", is replaced by the sign-in text in the summary
        // below.
        QCOMPARE(update.serviceCodes, QList<int>{608});

        // The end marker alone gives no update; the end finishes every slot.
        QVERIFY(!parser.feed("data:[DONE]\n\n").notify);
        // None of the three models sent a done flag. After the end marker finish() still sets them
        // to done, and without an error for gpt-3.5 and claude.
        QVERIFY(parser.finish({}).notify);
        const QString login = AINetwork::loginRequiredMessage();
        QCOMPARE(summary(parser.answers()),
                 (QStringList{QStringLiteral("gpt-3.5|A1 A2 A3|c1|done|m-gpt-3.5|q-1"),
                              QStringLiteral("gpt-4|B1 |c1|done|error 608 ") + login +
                                  QStringLiteral("|m-gpt-4|q-1"),
                              QStringLiteral("claude|C1|c1|done|m-claude|q-1")}));
        // The exact wording is pinned once here, because the other expectations build on the
        // function and would follow a changed text unnoticed.
        QCOMPARE(login, QStringLiteral("Please login to use this feature."));
    }

    // A step hands on only the text that came since the last one, never sharing the answer's own text,
    // which would then be copied whole by the next piece.
    void changesCarryOnlyNewText()
    {
        StreamParser parser({QStringLiteral("gpt-4")});
        parser.feed(piece(QStringLiteral("gpt-4"), QStringLiteral("Hel")));
        // This list stays alive through the next check on purpose: if it shared its buffer with
        // the answer, the answer's text would have two owners and isDetached() would be false.
        const QList<AINetwork::CompletionText::ResultTextModel> first = parser.takeChanges();
        QCOMPARE(first.first().text, QStringLiteral("Hel"));
        QVERIFY(parser.answers().first().text.isDetached());
        parser.feed(piece(QStringLiteral("gpt-4"), QStringLiteral("lo")));
        const QList<AINetwork::CompletionText::ResultTextModel> second = parser.takeChanges();
        // The parser's own answer now holds "Hello", while the change holds just "lo"; a receiver
        // has to append the text, not replace it.
        QCOMPARE(second.first().text, QStringLiteral("lo"));
        // Only the text is a difference. The message id comes as a full value, so it can be set
        // again without harm.
        QCOMPARE(second.first().message_id, std::optional<QString>(QStringLiteral("m-gpt-4")));
        // With no feed in between, the model still has an entry, whose text is empty. first()
        // depends on that entry, as it must not be called on an empty list.
        QCOMPARE(parser.takeChanges().first().text, QString());
    }

    // A row is one chunk fed to a fresh parser for gpt-3.5 alone, without finish(). A slot
    // therefore stays "open" unless the chunk itself completes or fails it.
    void chunkOutcomes_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<bool>("notify");
        QTest::addColumn<QStringList>("reacted");
        QTest::addColumn<QString>("answer"); // the gpt-3.5 slot afterwards

        const QString m = QStringLiteral("gpt-3.5");
        QTest::newRow("two pieces, one update")
            << piece(m, QStringLiteral("a")) + piece(m, QStringLiteral("b")) << true << QStringList()
            << "gpt-3.5|ab|c1|open|m-gpt-3.5|q-1";
        // Only the first colon of a line separates the field name from its value; later ones, in
        // the JSON or in the text, must survive. The event has no message ids, so the summary ends
        // after the state.
        QTest::newRow("colons kept") << dataEvent({{QStringLiteral("chat_model"), m},
                                                   {QStringLiteral("cid"), QStringLiteral("c:1")},
                                                   {QStringLiteral("text"), QStringLiteral("a: b:c")}})
                                     << true << QStringList() << "gpt-3.5|a: b:c|c:1|open";
        // mid(4) drops "data" and keeps the colon, so the line starts with "event:" and is still
        // read like a data line.
        QTest::newRow("any event name") << QByteArray("event" + piece(m, QStringLiteral("x")).mid(4)) << true
                                        << QStringList() << "gpt-3.5|x|c1|open|m-gpt-3.5|q-1";
        // mid(5) drops "data:" so that it can be put back with a space; both spellings must decode
        // to the same piece.
        QTest::newRow("space after colon") << QByteArray("data: " + piece(m, QStringLiteral("x")).mid(5))
                                           << true << QStringList() << "gpt-3.5|x|c1|open|m-gpt-3.5|q-1";
        // Without a cid the text "x" is thrown away, but the done flag still counts. The two are
        // handled apart, so a final event cannot leave its answer open.
        QTest::newRow("no cid: done, no text") << dataEvent({{QStringLiteral("chat_model"), m},
                                                             {QStringLiteral("text"), QStringLiteral("x")},
                                                             {QStringLiteral("done"), true}})
                                               << true << QStringList() << "gpt-3.5|||done";
        // An object with no fields is still a decoded event: notify is set, yet no slot changes,
        // no error appears and no code is reported.
        QTest::newRow("empty data object") << dataEvent({}) << true << QStringList() << "gpt-3.5|||open";
        // The quoted word is part of the text, not a key of the event. A plain search through the
        // raw bytes for search_keywords could take this piece for a keyword record and lose its
        // text.
        QTest::newRow("text mentioning search_keywords")
            << piece(m, QStringLiteral("set \"search_keywords\": on")) << true << QStringList()
            << "gpt-3.5|set \"search_keywords\": on|c1|open|m-gpt-3.5|q-1";
        // Unlike a text piece, a keyword record needs no cid: the keywords are stored while text
        // and cid stay empty.
        QTest::newRow("keyword record")
            << dataEvent({{QStringLiteral("search_keywords"), QStringLiteral("k")},
                          {QStringLiteral("chat_model"), m}})
            << true << QStringList() << "gpt-3.5|||open|keywords k";
        // The marker closes nothing by itself. The slot stays open until finish(), which then
        // knows that the stream was complete.
        QTest::newRow("end marker") << QByteArray("data:[DONE]\n\n") << false << QStringList()
                                    << "gpt-3.5|||open";
        QTest::newRow("end marker, space")
            << QByteArray("data: [DONE]\n\n") << false << QStringList() << "gpt-3.5|||open";
        // Blank lines carry no event, wherever the network puts them.
        QTest::newRow("empty chunk") << QByteArray() << false << QStringList() << "gpt-3.5|||open";
        // Three kinds of line end are mixed here: two LF, one CR LF and two CR. None of them may
        // produce an event, an update or an error.
        QTest::newRow("line feeds only")
            << QByteArray("\n\n\r\n\r\r") << false << QStringList() << "gpt-3.5|||open";
        // CR LF has to count as one line end. Taken as two, it would put an empty line after each
        // line and split events in the wrong place.
        QTest::newRow("CR LF events")
            << withLineEnds(piece(m, QStringLiteral("a")) + piece(m, QStringLiteral("b")), "\r\n") << true
            << QStringList() << "gpt-3.5|ab|c1|open|m-gpt-3.5|q-1";
        // The last carriage return may be the first half of CR LF: the event it ends waits for the next byte.
        QTest::newRow("CR events") << withLineEnds(
                                          piece(m, QStringLiteral("a")) + piece(m, QStringLiteral("b")), "\r")
                                   << true << QStringList() << "gpt-3.5|a|c1|open|m-gpt-3.5|q-1";
        // An unreadable event is reported as code 0, and the answer gets -200 with "..." as its
        // text. The event names no model, so it cannot be pinned on one answer.
        QTest::newRow("not JSON") << QByteArray("data:{oops\n\n") << true << QStringList{"code 0"}
                                  << "gpt-3.5|||done|error -200 ...";
        // Code 0 with an object as data looks like a good piece, but without msg the envelope is
        // not accepted: the text "x" is not added and the answer fails with code 0 and "...".
        QTest::newRow("envelope without msg")
            << QByteArray(
                   "data:{\"code\":0,\"data\":{\"text\":\"x\",\"cid\":\"c\",\"chat_model\":\"gpt-3.5\"}}\n\n")
            << true << QStringList{"code 0"} << "gpt-3.5|||done|error 0 ...";
        // The whole envelope is handed on as the reply's body, while the answer gets just its code
        // and msg. No bare code is reported beside it, so a reaction to 1101 is not triggered
        // twice.
        QTest::newRow("error envelope") << errorEnvelope(1101, QStringLiteral("busy")) << true
                                        << QStringList{R"(reply 1101 {"code":1101,"data":null,"msg":"busy"})"}
                                        << "gpt-3.5|||done|error 1101 busy";
        // An envelope shares a read with a piece: both count, in order.
        QTest::newRow("piece, then error envelope")
            << piece(m, QStringLiteral("Half")) + errorEnvelope(1505, QStringLiteral("limit")) << true
            << QStringList{R"(reply 1505 {"code":1505,"data":null,"msg":"limit"})"}
            << "gpt-3.5|Half|c1|done|error 1505 limit|m-gpt-3.5|q-1";
        // An envelope with a non-zero code is an error reply whatever its "data" holds: an object "data"
        // does not make it a piece.
        QTest::newRow("error envelope, object data")
            << piece(m, QStringLiteral("Half")) +
                   QByteArray(R"(data:{"code":1502,"data":{},"msg":"Openai response timeout"})"
                              "\n\ndata:[DONE]\n\n")
            << true << QStringList{R"(reply 1502 {"code":1502,"data":{},"msg":"Openai response timeout"})"}
            << "gpt-3.5|Half|c1|done|error 1502 Openai response timeout|m-gpt-3.5|q-1";
        // The "x" inside data must not reach the answer, whose text stays empty.
        QTest::newRow("sign-in envelope, object data")
            << QByteArray(R"(data:{"code":1001,"data":{"text":"x"},"msg":"token"})"
                          "\n\n")
            << true << QStringList{R"(reply 1001 {"code":1001,"data":{"text":"x"},"msg":"token"})"}
            << "gpt-3.5|||done|error 1001 token";
        // "..." stands in for the missing msg. Since chat_model is given, the failure counts as a
        // bare code and not as a whole reply.
        QTest::newRow("error piece without msg")
            << dataEvent({{QStringLiteral("chat_model"), m}, {QStringLiteral("code"), 1502}}) << true
            << QStringList{"code 1502"} << "gpt-3.5|||done|error 1502 ...";
        // There is no "data:" before the JSON, but the empty line after it ends the event, so it
        // is read at once and need not wait for finish(). The sign-in text takes the place of
        // "nope".
        QTest::newRow("bare 608") << QByteArray("{\"code\":608,\"msg\":\"nope\"}\n\n") << true
                                  << QStringList{R"(reply 608 {"code":608,"msg":"nope"})"}
                                  << "gpt-3.5|||done|error 608 Please login to use this feature.";
        // A code beyond 32 bits is no code: it must not read as 0 (success) or 1001 (sign-out).
        QTest::newRow("code beyond 32 bits")
            << QByteArray("{\"code\":4294968297,\"msg\":\"odd\"}\n\n") << true << QStringList{"code 0"}
            << "gpt-3.5|||done|error -200 odd";
    }

    void chunkOutcomes()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(bool, notify);
        QFETCH(QStringList, reacted);
        QFETCH(QString, answer);
        StreamParser parser({QStringLiteral("gpt-3.5")});
        // The parser is fed once and not finished, so the answer shows what this chunk alone does.
        const StreamParser::Update update = parser.feed(chunk);
        QCOMPARE(update.notify, notify);
        QCOMPARE(reactions(update), reacted);
        QCOMPARE(summary(parser.answers().first()), answer);
    }

    // One event, one line and the whole stream are bounded: past a limit the open answers fail with their text
    // kept, an answer already done stays clean, and the transport is asked to stop. Below the limits a large
    // event is read as any other.
    void limits_data()
    {
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QStringList>("answers");

        const QString a = QStringLiteral("gpt-3.5");
        const QString b = QStringLiteral("gpt-4");
        // gpt-4 is completed up front in several rows, to show that a later failure leaves a
        // finished answer untouched.
        const QByteArray doneB = piece(b, QStringLiteral("B"), QStringLiteral("c1"), {{"done", true}});
        const QString tooLong = QStringLiteral("error -200 ") + StreamParser::tooLongError().domain;
        const QString large(100 * 1024, QLatin1Char('x'));
        // 100 KB of text plus its JSON stays under the 128 KB event limit. This row does not call
        // finish(), which is why gpt-3.5 is still "open".
        QTest::newRow("large event below the limit")
            << QByteArrayList{piece(a, large), doneB} << false
            << QStringList{"gpt-3.5|" + large + "|c1|open|m-gpt-3.5|q-1", "gpt-4|B|c1|done|m-gpt-4|q-1"};
        // 200 KB without a line end passes the 128 KB limit before any event is complete. The
        // limit must therefore be checked on the bytes held back, not just on finished events.
        QTest::newRow("line without end")
            << QByteArrayList{doneB + piece(a, QStringLiteral("kept")), "data:" + QByteArray(200 * 1024, 'y')}
            << true << QStringList{"gpt-3.5|kept|c1|done|" + tooLong + "|m-gpt-3.5|q-1",
                                   "gpt-4|B|c1|done|m-gpt-4|q-1"};
        // A line of 60 KB is within the limit, but no empty line separates the four, so they form
        // one event of about 240 KB. gpt-4 had no text yet and fails as well, since it was open.
        QTest::newRow("event of many lines")
            << QByteArrayList{piece(a, QStringLiteral("kept")), ("data:" + QByteArray(60 * 1024, 'y') + "\n")
                                                                     .repeated(4)}
            << true << QStringList{"gpt-3.5|kept|c1|done|" + tooLong + "|m-gpt-3.5|q-1", "gpt-4|||done|" + tooLong};
        const QString z(10 * 1024, QLatin1Char('z'));
        // Integer division gives the number of whole pieces that fit. A piece is longer than its
        // 10 KB of text, so fit is below 40 for the 400 KB stream.
        const qsizetype fit = 400 * 1024 / piece(a, z).size(); // pieces read before the stream's limit
        // Each chunk is far below the event limit, so only the stream's total can stop it. Piece
        // fit + 1 crosses the limit and its text is not added; one more piece follows to show that
        // nothing is read after the stop.
        QTest::newRow("whole stream")
            << QByteArrayList(fit + 2, piece(a, z)) << true
            << QStringList{"gpt-3.5|" + z.repeated(fit) +
                               "|c1|done|" + tooLong + "|m-gpt-3.5|q-1",
                           "gpt-4|||done|" + tooLong};
    }

    void limits()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(bool, stop);
        QFETCH(QStringList, answers);
        // The program's limits scaled down: 128 KB an event, 400 KB a stream.
        StreamParser parser({QStringLiteral("gpt-3.5"), QStringLiteral("gpt-4")}, {128 * 1024, 400 * 1024});
        bool stopped = false;
        for (const QByteArray &chunk : chunks) {
            const StreamParser::Update update = parser.feed(chunk);
            QVERIFY(!stopped || !update.notify); // nothing is read after a stop
            // The flag is latched, because a stop may come in any chunk and later updates need not
            // repeat it.
            stopped = stopped || update.stop;
        }
        QCOMPARE(stopped, stop);
        // Plays the part of the transport, which reports a failed connection once it is aborted.
        // The "aborted" error must not replace the too-long error that the open answers already
        // have.
        if (stop)
            parser.finish({End::Kind::ConnectionFailed, QStringLiteral("aborted"), 5});
        QCOMPARE(summary(parser.answers()), answers);
    }

    // An answer's text ends at its limit (here 10 characters): the text up to it stays, never half of a
    // character, and the answer fails as too long while the others of a group go on; the request stops once
    // no answer is open. An answer of exactly the limit is whole.
    void answerTextLimit_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QStringList>("answers");

        const QString a = QStringLiteral("gpt-3.5");
        const QString b = QStringLiteral("gpt-4");
        const QString tooLong = QStringLiteral("|c1|done|error -200 ") + StreamParser::tooLongError().domain;
        const QByteArray doneB = piece(b, QStringLiteral("B"), QStringLiteral("c1"), {{"done", true}});
        // "12345" and "67890abc" make 13 characters: the first 10 stay, "abc" and the later "more"
        // are dropped. gpt-4 is already done, so no answer is left open and the stop is due.
        QTest::newRow("the last open answer over")
            << doneB + piece(a, QStringLiteral("12345")) + piece(a, QStringLiteral("67890abc")) + piece(a, "more")
            << true << QStringList{"gpt-3.5|1234567890" + tooLong + "|m-gpt-3.5|q-1", "gpt-4|B|c1|done|m-gpt-4|q-1"};
        // 11 characters are cut to 10 and the "x" after them is ignored. gpt-4 is still open at
        // that moment, so reading goes on and collects "BB"; its normal end later does not ask for
        // a stop either.
        QTest::newRow("the other answer goes on")
            << piece(a, QStringLiteral("12345678901")) + piece(a, QStringLiteral("x")) + piece(b, "B") +
                   doneB + "data:[DONE]\n\n"
            << false << QStringList{"gpt-3.5|1234567890" + tooLong + "|m-gpt-3.5|q-1", "gpt-4|BB|c1|done|m-gpt-4|q-1"};
        // 5 + 5 characters reach the limit without passing it: the answer fails only when text has
        // to be dropped.
        QTest::newRow("exactly the limit")
            << piece(a, QStringLiteral("12345")) + piece(a, QStringLiteral("67890")) + doneB + "data:[DONE]\n\n"
            << false << QStringList{"gpt-3.5|1234567890|c1|done|m-gpt-3.5|q-1", "gpt-4|B|c1|done|m-gpt-4|q-1"};
        // The symbol takes two UTF-16 units, so the text has 9 + 2 = 11. A cut at 10 would leave
        // the first half of the pair alone, hence 9 characters stay.
        const QString snow = QStringLiteral("123456789") + QStringLiteral("\U0001F328");
        QTest::newRow("cut before a surrogate pair")
            << doneB + piece(a, snow) << true
            << QStringList{"gpt-3.5|123456789" + tooLong + "|m-gpt-3.5|q-1", "gpt-4|B|c1|done|m-gpt-4|q-1"};
    }

    void answerTextLimit()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, stop);
        QFETCH(QStringList, answers);
        StreamParser::Limits limits;
        // Only the text limit is lowered; the event and stream limits keep their defaults and play
        // no part in these short streams.
        limits.maxText = 10;
        StreamParser parser({QStringLiteral("gpt-3.5"), QStringLiteral("gpt-4")}, limits);
        const bool stopped = parser.feed(stream).stop;
        QCOMPARE(stopped, stop);
        // After a stop the end is a failed connection, as an aborted request would report it; the
        // too-long error must outlast it. Otherwise the stream ends normally.
        parser.finish(stopped ? End{End::Kind::ConnectionFailed, QStringLiteral("aborted"), 5} : End{});
        QCOMPARE(summary(parser.answers()), answers);
    }

    // The program's own event limits: an event of 10 MB still reads (here with room for its text).
    void tenMegabyteEvent()
    {
        StreamParser::Limits limits;
        // The text limit is raised above the 10 MB of text, so that it cannot be what cuts the
        // answer.
        limits.maxText = 16 * 1024 * 1024;
        StreamParser parser({QStringLiteral("gpt-3.5")}, limits);
        const QString text(10 * 1024 * 1024, QLatin1Char('w'));
        const StreamParser::Update update = parser.feed(piece(QStringLiteral("gpt-3.5"), text));
        QVERIFY(!update.stop);
        // Comparing sizes is enough to show that nothing was cut, and avoids printing 10 MB of
        // text on a failure.
        QCOMPARE(parser.answers().first().text.size(), text.size());
        // One byte more than 16 MB, with no line end, must ask for a stop even though no event was
        // completed.
        QVERIFY(parser.feed(QByteArray(16 * 1024 * 1024 + 1, 'a')).stop);
    }

    // Later pieces still add their text, but an answer's first error stays, and a final piece without ids
    // keeps the ids the answer has.
    void failedAnswerKeepsItsFirstError()
    {
        StreamParser parser({QStringLiteral("gpt-3.5")});
        // Sets the first error, -200 with "...". Neither the 1101 envelope nor the failed
        // connection below may replace it.
        parser.feed("data:{oops\n\n");
        parser.feed(piece(QStringLiteral("gpt-3.5"), QStringLiteral("late")));
        parser.feed(errorEnvelope(1101, QStringLiteral("busy")));
        // This event has a cid but no message ids. Its "!" is added to "late", and the ids from
        // the earlier piece stay: missing fields must not be read as empty values.
        parser.feed(dataEvent({{QStringLiteral("chat_model"), QStringLiteral("gpt-3.5")},
                               {QStringLiteral("cid"), QStringLiteral("c1")},
                               {QStringLiteral("text"), QStringLiteral("!")},
                               {QStringLiteral("done"), true}}));
        parser.finish({End::Kind::ConnectionFailed, QStringLiteral("Connection closed"), 2});
        QCOMPARE(summary(parser.answers().first()),
                 QStringLiteral("gpt-3.5|late!|c1|done|error -200 ...|m-gpt-3.5|q-1"));
    }

    void bareErrorReplyAcrossChunks()
    {
        // A bare JSON error is not in event form: it is read when the reply ends.
        StreamParser parser({QStringLiteral("gpt-3.5"), QStringLiteral("claude")});
        // Neither part has a line end, so the parser can only hold the bytes back; notify stays
        // false until finish() joins and reads them.
        QVERIFY(!parser.feed("{\"code\":608,").notify);
        QVERIFY(!parser.feed("\"msg\":\"Please\"}").notify);
        const StreamParser::Update update = parser.finish({});
        // The body holds the JSON of both chunks put together, so the split leaves no trace in the
        // reaction.
        QCOMPARE(reactions(update), QStringList{R"(reply 608 {"code":608,"msg":"Please"})"});
        // The reply names no model, so both slots fail. The text is the sign-in message and not
        // the "Please" that was sent.
        for (const auto &slot : parser.answers())
            QCOMPARE(slot.error, (AINetwork::StreamError{AINetwork::loginRequiredMessage(), 608}));
    }

    void emptyModelList()
    {
        // With no slots there is nothing to fill or fail, but feed() and finish() still report
        // their updates and must not look for a first answer.
        StreamParser parser({});
        QVERIFY(parser.feed(piece(QStringLiteral("gpt-3.5"), QStringLiteral("x"))).notify);
        QVERIFY(parser.finish({}).notify);
        QVERIFY(parser.answers().isEmpty());
    }

    // A row pairs the bytes received with the way the transport ended. The kind is kept as an int
    // and cast back in the test, so the enum need not be known to the meta-type system.
    void endOfStream_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("answers");

        // gpt-3.5 gets text without a done flag and stays open, while claude is completed. Rows
        // using both show how one ending treats an open and a finished answer.
        const QByteArray text = piece(QStringLiteral("gpt-3.5"), QStringLiteral("part"));
        const QByteArray doneText = piece(QStringLiteral("claude"), QStringLiteral("all"),
                                          QStringLiteral("c1"), {{QStringLiteral("done"), true}});
        const QString partial = QStringLiteral("gpt-3.5|part|c1|done");
        const QString complete = QStringLiteral("claude|all|c1|done|m-claude|q-1");

        // A normal end that brought no bytes is still a failure: each model gets an error instead
        // of an empty answer that looks complete.
        QTest::newRow("finished, nothing") << QByteArray() << int(End::Kind::Finished) << QString()
                                           << QStringList{"gpt-3.5|||done|error -200 processing failed",
                                                          "claude|||done|error -200 processing failed"};
        // The fixed text is used and the description passed in is ignored, unlike the failed
        // connection below, where the description becomes the error's text.
        QTest::newRow("cancelled, nothing")
            << QByteArray() << int(End::Kind::Cancelled) << "Operation canceled"
            << QStringList{"gpt-3.5|||done|error 5 Request explicitly cancelled.",
                           "claude|||done|error 5 Request explicitly cancelled."};
        QTest::newRow("connection failed, nothing")
            << QByteArray() << int(End::Kind::ConnectionFailed) << "Connection refused"
            << QStringList{"gpt-3.5|||done|error 5 Connection refused",
                           "claude|||done|error 5 Connection refused"};
        // The session error has its own text and code -200; the 5 that the test passes to finish()
        // is not used.
        QTest::newRow("session gone") << QByteArray() << int(End::Kind::SessionInvalidated) << QString()
                                      << QStringList{"gpt-3.5|||done|error -200 session Invalidated",
                                                     "claude|||done|error -200 session Invalidated"};
        // Only the part after the last "error:" is kept: "failed with error: x error:uninit"
        // becomes "uninit".
        QTest::newRow("adapter failed")
            << QByteArray() << int(End::Kind::PreparationFailed) << "failed with error: x error:uninit"
            << QStringList{"gpt-3.5|||done|error 5 uninit", "claude|||done|error 5 uninit"};
        // Without its end marker, a reply that closes normally while an answer is open was cut off.
        QTest::newRow("finished after text")
            << text + doneText << int(End::Kind::Finished) << QString()
            << QStringList{partial + "|error -200 ...|m-gpt-3.5|q-1", complete};
        // The same text as in the row above, but the marker vouches for it: gpt-3.5 sent no done
        // flag and still ends without an error.
        QTest::newRow("finished after end marker")
            << text + doneText + "data:[DONE]\n\n"
            << int(End::Kind::Finished) << QString() << QStringList{partial + "|m-gpt-3.5|q-1", complete};
        // The marker is missing here too, but no answer is open, so nothing was cut off and no
        // error is set.
        QTest::newRow("finished, every answer done")
            << piece(QStringLiteral("gpt-3.5"), QStringLiteral("part"), QStringLiteral("c1"),
                     {{QStringLiteral("done"), true}}) +
                   doneText
            << int(End::Kind::Finished) << QString() << QStringList{partial + "|m-gpt-3.5|q-1", complete};
        // A cancel after some text is no error: what had arrived is kept as it is. Only a cancel
        // before anything came gives the explicit error.
        QTest::newRow("cancelled after text")
            << text + doneText << int(End::Kind::Cancelled) << "Operation canceled"
            << QStringList{partial + "|m-gpt-3.5|q-1", complete};
        // A cut-off answer must not look complete; the answer that had finished stays clean.
        QTest::newRow("connection failed after text")
            << text + doneText << int(End::Kind::ConnectionFailed) << "Connection closed"
            << QStringList{partial + "|error 5 Connection closed|m-gpt-3.5|q-1", complete};
        // Once the marker was read the stream is complete, so a connection that fails afterwards
        // is ignored. claude, which sent nothing, ends empty but without an error.
        QTest::newRow("connection failed after end marker")
            << text + "data:[DONE]\n\n"
            << int(End::Kind::ConnectionFailed) << "Connection closed"
            << QStringList{partial + "|m-gpt-3.5|q-1", "claude|||done"};
        // The last event may come without the empty line after it, or even without its line end.
        QTest::newRow("last piece without separator")
            << text + piece(QStringLiteral("claude"), QStringLiteral("end"), QStringLiteral("c1"),
                            {{QStringLiteral("done"), true}})
                          .chopped(2)
            << int(End::Kind::Finished) << QString()
            << QStringList{partial + "|error -200 ...|m-gpt-3.5|q-1", "claude|end|c1|done|m-claude|q-1"};
        // A single CR ends the line but not the event, and could be half of a CR LF. finish() must
        // still recognise the marker, or gpt-3.5 would be taken for cut off.
        QTest::newRow("end marker without separator")
            << text + doneText + "data:[DONE]\r" << int(End::Kind::Finished) << QString()
            << QStringList{partial + "|m-gpt-3.5|q-1", complete};
        // The leftover bytes are no readable event. The open answer gets the cut-off error, while
        // claude, already done, keeps its clean state.
        QTest::newRow("normal end inside an event")
            << text + doneText + "data:{\"code\":0,\"da" << int(End::Kind::Finished) << QString()
            << QStringList{partial + "|error -200 ...|m-gpt-3.5|q-1", complete};
        // The half event is not reported as unreadable when the user cancels. claude had no text,
        // but ends without an error because the stream had brought something for the other model.
        QTest::newRow("cut-off event dropped on cancel")
            << text + "data:{\"code\":0,\"da" << int(End::Kind::Cancelled) << "x"
            << QStringList{partial + "|m-gpt-3.5|q-1", "claude|||done"};
    }

    void endOfStream()
    {
        QFETCH(QByteArray, received);
        QFETCH(int, kind);
        QFETCH(QString, description);
        QFETCH(QStringList, answers);
        StreamParser parser({QStringLiteral("gpt-3.5"), QStringLiteral("claude")});
        // Rows without bytes skip feed() altogether, so finish() is also tested as the first call
        // a parser gets.
        if (!received.isEmpty())
            parser.feed(received);
        // The end asks for an update in each of these rows, also when no text came, since open
        // answers change to done.
        QVERIFY(parser.finish({End::Kind(kind), description, 5}).notify);
        QCOMPARE(summary(parser.answers()), answers);
    }

    // However the network splits a body, it ends the same way: same texts, ids and errors, and the same
    // reactions to service codes. Each recorded body is read whole, cut at every offset, cut at many random
    // offsets at once, and byte by byte.
    void sameOutcomeHoweverSplit_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("expected"); // read whole; empty: only compared with the whole read

        const QString a = QStringLiteral("gpt-3.5");
        const QString b = QStringLiteral("gpt-4");
        const QString c = QStringLiteral("claude");
        const QString login = AINetwork::loginRequiredMessage();
        const int finished = int(End::Kind::Finished);
        // The text has letters and a symbol of several UTF-8 bytes, so some cuts fall inside a
        // character. Decoding each chunk alone would spoil them. The 1122 error belongs to claude
        // only, so the other two end clean.
        QTest::newRow("group answer")
            << groupStream() << finished
            << QStringList{"gpt-3.5|Snø i Oslo 🌨 today.|c1|done|m-gpt-3.5|q-1",
                           "gpt-4|It: rains today.|c1|done|m-gpt-4|q-1|keywords weather oslo",
                           "claude|Hello |c1|done|error 1122 claude limit|m-claude|q-1", "code 1122"};
        // The empty list leaves the whole read unchecked against fixed text. The cuts between CR
        // and LF are the point of this row.
        QTest::newRow("group answer, CR LF")
            << withLineEnds(groupStream(), "\r\n") << finished << QStringList();
        // The last CR may be half of a CR LF, so the last event is held back until finish().
        QTest::newRow("group answer, CR") << withLineEnds(groupStream(), "\r") << finished << QStringList();
        // The envelope fails all three models, even claude, which had sent nothing. "late" is
        // still added after the error, and the end marker at the close does not clear it. The
        // reply is reported once, not once per model.
        QTest::newRow("error envelope among pieces")
            << piece(a, QStringLiteral("Half ")) + piece(b, QStringLiteral("Other ")) +
                   errorEnvelope(1505, QStringLiteral("limit")) + piece(a, QStringLiteral("late")) +
                   "data:[DONE]\n\n"
            << finished
            << QStringList{"gpt-3.5|Half late|c1|done|error 1505 limit|m-gpt-3.5|q-1",
                           "gpt-4|Other |c1|done|error 1505 limit|m-gpt-4|q-1",
                           "claude|||done|error 1505 limit",
                           R"(reply 1505 {"code":1505,"data":null,"msg":"limit"})"};
        // A bad event fails the answers wherever it comes; the later text still arrives, the error stays.
        QTest::newRow("bad events, then a cut")
            << piece(c, QStringLiteral("Early")) + "data:{oops\n\n" + piece(a, QStringLiteral("A")) +
                   dataEvent({{QStringLiteral("chat_model"), b}, {QStringLiteral("code"), 608}}) +
                   "garbage\r\n\r\n" + piece(b, QStringLiteral("B")) + "data:{\"code\":0,\"da"
            << finished
            << QStringList{"gpt-3.5|A|c1|done|error -200 ...|m-gpt-3.5|q-1",
                           "gpt-4|B|c1|done|error -200 ...|m-gpt-4|q-1",
                           "claude|Early|c1|done|error -200 ...|m-claude|q-1",
                           "code 0",
                           "code 608",
                           "code 0"};
        // The bytes stop cleanly after an event, so only the missing end marker and the open
        // answers tell that the stream was cut. claude was done and stays clean.
        QTest::newRow("cut between events")
            << piece(a, QStringLiteral("one ")) +
                   piece(c, QStringLiteral("all"), QStringLiteral("c1"), {{QStringLiteral("done"), true}}) +
                   piece(a, QStringLiteral("two"))
            << finished
            << QStringList{"gpt-3.5|one two|c1|done|error -200 ...|m-gpt-3.5|q-1",
                           "gpt-4|||done|error -200 ...", "claude|all|c1|done|m-claude|q-1"};
        // The half event is dropped and causes no code 0 reaction. The open answers get the
        // transport's own text and code instead.
        QTest::newRow("connection failed")
            << piece(a, QStringLiteral("one ")) + "data:{\"code\":0" << int(End::Kind::ConnectionFailed)
            << QStringList{"gpt-3.5|one |c1|done|error 2 Connection closed|m-gpt-3.5|q-1",
                           "gpt-4|||done|error 2 Connection closed",
                           "claude|||done|error 2 Connection closed"};
        // The JSON has a space and a line feed inside, and the single line feed must not end it.
        // The reported body is written compact, so the spacing of the original is gone.
        QTest::newRow("bare error reply")
            << QByteArray("{\"code\": 608,\n \"msg\": \"x\"}") << finished
            << QStringList{"gpt-3.5|||done|error 608 " + login, "gpt-4|||done|error 608 " + login,
                           "claude|||done|error 608 " + login, R"(reply 608 {"code":608,"msg":"x"})"};
        // A final piece without ids keeps the ids the answer had.
        QTest::newRow("final piece without ids")
            << piece(a, QStringLiteral("Hi")) +
                   dataEvent({{QStringLiteral("chat_model"), a},
                              {QStringLiteral("cid"), QStringLiteral("c1")},
                              {QStringLiteral("text"), QStringLiteral("!")},
                              {QStringLiteral("done"), true}}) +
                   "data: [DONE]\n\n"
            << finished << QStringList{"gpt-3.5|Hi!|c1|done|m-gpt-3.5|q-1", "gpt-4|||done", "claude|||done"};
    }

    void sameOutcomeHoweverSplit()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, end);
        QFETCH(QStringList, expected);
        // The description and code matter only to the row whose connection fails; rows that finish
        // normally show neither.
        const End ending{End::Kind(end), QStringLiteral("Connection closed"), 2};
        // This one-chunk read is the reference for all the splits below, each of which runs on a
        // new parser.
        const QStringList whole = outcome({body}, ending);
        if (!expected.isEmpty())
            QCOMPARE(whole, expected);

        const QByteArrayView bytes(body);
        // Cuts run from 1 to size - 1, so both parts hold at least one byte. A body of n bytes
        // gives n - 1 runs.
        for (qsizetype cut = 1; cut < bytes.size(); ++cut) {
            const QStringList split = outcome({bytes.first(cut), bytes.sliced(cut)}, ending);
            // QVERIFY2 is used instead of QCOMPARE so that a failure names the offset to try
            // again.
            QVERIFY2(split == whole,
                     qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(split.join("; "))));
        }
        // The fixed seed gives the same splits in each run, so a failing round can be repeated.
        QRandomGenerator random(7);
        for (int round = 0; round < 200; ++round) {
            QList<QByteArrayView> chunks;
            for (qsizetype at = 0; at < bytes.size();) {
                // bounded(1, 24) leaves out its upper end, so chunks have 1 to 23 bytes. The
                // minimum trims the last one to what is left; a size of at least 1 makes sure the
                // loop ends.
                const qsizetype size = qMin<qsizetype>(random.bounded(1, 24), bytes.size() - at);
                chunks.append(bytes.sliced(at, size));
                at += size;
            }
            QVERIFY2(outcome(chunks, ending) == whole, qPrintable(QStringLiteral("round %1").arg(round)));
        }
        // Single bytes are the finest split: each marker, line end and character longer than one
        // byte is cut at all its inner places in one run.
        QList<QByteArrayView> single;
        for (qsizetype at = 0; at < bytes.size(); ++at)
            single.append(bytes.sliced(at, 1));
        QCOMPARE(outcome(single, ending), whole);
    }
};

// The guiless main starts a core application only, so the test runs without a display. The moc
// file is included after it because the Q_OBJECT class is declared in this source and not in a
// header.
QTEST_GUILESS_MAIN(tst_StreamParser)
#include "tst_StreamParser.moc"
