/*
 * Feeds hand-written event streams to the parser and compares the answers, which summary()
 * flattens into lines that begin with model|text|conversation id|open or done, followed by parts
 * such as an error or keywords where there are some. feed() is checked for what a single chunk
 * does, finish() for how the kind of ending closes the answers still open. The last test cuts one
 * stream at every byte to show that chunk borders do not matter.
 */
#include "App/Network/Stream/StreamMessages.h"
#include "App/Network/Stream/StreamParser.h"
#include "StreamTestData.h"

#include <QTest>

using AINetwork::StreamParser;
using End = StreamParser::End;
using namespace StreamTestData;

namespace {
// Answers come out in the order of this list, whatever order the pieces arrive in.
const QStringList kGroup{QStringLiteral("gpt-3.5"), QStringLiteral("gpt-4"), QStringLiteral("claude")};

QStringList finalAnswers(const QList<QByteArray> &chunks, const End &end = {})
{
    StreamParser parser(kGroup);
    for (const QByteArray &chunk : chunks)
        parser.feed(chunk);
    parser.finish(end);
    return summary(parser.answers());
}
} // namespace

class tst_StreamParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void groupStreamKeepsEachModelApart()
    {
        // gpt-4 is listed twice here; a repeated model shares one slot, so four names give three
        // answers.
        StreamParser parser(kGroup + QStringList{QStringLiteral("gpt-4")});
        QCOMPARE(parser.answers().size(), 3);

        auto update = parser.feed(piece(QStringLiteral("gpt-3.5"), QStringLiteral("A1 ")) +
                                  piece(QStringLiteral("gpt-4"), QStringLiteral("B1 ")) +
                                  piece(QStringLiteral("gpt-3.5"), QStringLiteral("A2")));
        QVERIFY(update.notify);

        // A piece for a model that was not asked counts as decoded but changes nothing.
        const QStringList before = summary(parser.answers());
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
        QCOMPARE(update.serviceCodes, QList<int>{608});

        // The end marker alone gives no update; the end finishes every slot.
        QVERIFY(!parser.feed("data:[DONE]\n\n").notify);
        QVERIFY(parser.finish({}).notify);
        const QString login = AINetwork::loginRequiredMessage();
        // gpt-3.5 joins "A1 ", "A2" and " A3" and keeps c1 although its last piece said other.
        // gpt-4 keeps "B1 " beside its error, whose text is the login message instead of the
        // service's "from service".
        QCOMPARE(summary(parser.answers()),
                 (QStringList{QStringLiteral("gpt-3.5|A1 A2 A3|c1|done|m-gpt-3.5|q-1"),
                              QStringLiteral("gpt-4|B1 |c1|done|error 608 ") + login +
                                  QStringLiteral("|m-gpt-4|q-1"),
                              QStringLiteral("claude|C1|c1|done|m-claude|q-1")}));
        // Pins the wording, since the comparison above would pass with any text.
        QCOMPARE(login, QStringLiteral("Please login to use this feature."));
    }

    // Each row is one chunk for a fresh parser that asks for gpt-3.5 alone. finish() is not
    // called, so done in an expected line comes from the chunk itself.
    void chunkOutcomes_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<bool>("notify");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("answer"); // the gpt-3.5 slot afterwards

        const QString m = QStringLiteral("gpt-3.5");
        QTest::newRow("two pieces, one update")
            << piece(m, QStringLiteral("a")) + piece(m, QStringLiteral("b")) << true << QList<int>()
            << "gpt-3.5|ab|c1|open|m-gpt-3.5|q-1";
        // Only the first colon of a line ends the field name; those in the text and the id must
        // survive.
        QTest::newRow("colons kept") << dataEvent({{QStringLiteral("chat_model"), m},
                                                   {QStringLiteral("cid"), QStringLiteral("c:1")},
                                                   {QStringLiteral("text"), QStringLiteral("a: b:c")}})
                                     << true << QList<int>() << "gpt-3.5|a: b:c|c:1|open";
        // Swaps the leading "data" for "event": mid(4) keeps everything from the colon on.
        QTest::newRow("any event name") << QByteArray("event" + piece(m, QStringLiteral("x")).mid(4)) << true
                                        << QList<int>() << "gpt-3.5|x|c1|open|m-gpt-3.5|q-1";
        QTest::newRow("space after colon") << QByteArray("data: " + piece(m, QStringLiteral("x")).mid(5))
                                           << true << QList<int>() << "gpt-3.5|x|c1|open|m-gpt-3.5|q-1";
        // Without a conversation id the text is dropped, but the done flag still counts.
        QTest::newRow("no cid: done, no text") << dataEvent({{QStringLiteral("chat_model"), m},
                                                             {QStringLiteral("text"), QStringLiteral("x")},
                                                             {QStringLiteral("done"), true}})
                                               << true << QList<int>() << "gpt-3.5|||done";
        // Names no model, so the slot is unchanged, yet notify is true because the event was
        // decoded.
        QTest::newRow("empty data object") << dataEvent({}) << true << QList<int>() << "gpt-3.5|||open";
        QTest::newRow("text mentioning search_keywords")
            << piece(m, QStringLiteral("set \"search_keywords\": on")) << true << QList<int>()
            << "gpt-3.5|set \"search_keywords\": on|c1|open|m-gpt-3.5|q-1";
        QTest::newRow("keyword record")
            << dataEvent({{QStringLiteral("search_keywords"), QStringLiteral("k")},
                          {QStringLiteral("chat_model"), m}})
            << true << QList<int>() << "gpt-3.5|||open|keywords k";
        // The marker neither notifies nor closes the slot, which stays open until finish().
        QTest::newRow("end marker") << QByteArray("data:[DONE]\n\n") << false << QList<int>()
                                    << "gpt-3.5|||open";
        QTest::newRow("end marker, space")
            << QByteArray("data: [DONE]\n\n") << false << QList<int>() << "gpt-3.5|||open";
        // A chunk with nothing in it is a failure, not a no-op: it closes the open answer with
        // error -200.
        QTest::newRow("empty chunk") << QByteArray() << true << QList<int>()
                                     << "gpt-3.5|||done|error -200 ...";
        QTest::newRow("line feeds only")
            << QByteArray("\n\n\n\n") << true << QList<int>() << "gpt-3.5|||done|error -200 ...";
        // An unreadable event reports code 0 to the caller, while the answer gets -200.
        QTest::newRow("not JSON") << QByteArray("data:{oops\n\n") << true << QList<int>{0}
                                  << "gpt-3.5|||done|error -200 ...";
        // Without msg the envelope is refused although its code is 0 and it has text; the error
        // then carries that 0, not -200.
        QTest::newRow("envelope without msg")
            << QByteArray(
                   "data:{\"code\":0,\"data\":{\"text\":\"x\",\"cid\":\"c\",\"chat_model\":\"gpt-3.5\"}}\n\n")
            << true << QList<int>{0} << "gpt-3.5|||done|error 0 ...";
        QTest::newRow("error envelope")
            << QByteArray("data:{\"code\":1101,\"data\":null,\"msg\":\"busy\"}\n\n") << true
            << QList<int>{1101} << "gpt-3.5|||done|error 1101 busy";
        QTest::newRow("error piece without msg")
            << dataEvent({{QStringLiteral("chat_model"), m}, {QStringLiteral("code"), 1502}}) << true
            << QList<int>{1502} << "gpt-3.5|||done|error 1502 ...";
        // Not in event form, but ended by a blank line, so it is read at once; 608 swaps "nope"
        // for the login message.
        QTest::newRow("bare 608") << QByteArray("{\"code\":608,\"msg\":\"nope\"}\n\n") << true
                                  << QList<int>{608}
                                  << "gpt-3.5|||done|error 608 Please login to use this feature.";
    }

    void chunkOutcomes()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(bool, notify);
        QFETCH(QList<int>, codes);
        QFETCH(QString, answer);
        StreamParser parser({QStringLiteral("gpt-3.5")});
        const StreamParser::Update update = parser.feed(chunk);
        QCOMPARE(update.notify, notify);
        QCOMPARE(update.serviceCodes, codes);
        QCOMPARE(summary(parser.answers().first()), answer);
    }

    void failedAnswerTakesLaterPieces()
    {
        // The blank chunk fails the answer and sets done. The later piece removes the error and
        // adds its text, but done stays, though the same piece on a fresh slot would leave it
        // open.
        StreamParser parser({QStringLiteral("gpt-3.5")});
        parser.feed("\n\n");
        parser.feed(piece(QStringLiteral("gpt-3.5"), QStringLiteral("late")));
        QCOMPARE(summary(parser.answers().first()), QStringLiteral("gpt-3.5|late|c1|done|m-gpt-3.5|q-1"));
    }

    void bareErrorReplyAcrossChunks()
    {
        // A bare JSON error is not in event form: it is read when the reply ends.
        StreamParser parser({QStringLiteral("gpt-3.5"), QStringLiteral("claude")});
        // No blank line ends the chunk, so it is held back and nothing is notified yet.
        QVERIFY(!parser.feed("{\"code\":608,").notify);
        QVERIFY(!parser.feed("\"msg\":\"Please\"}").notify);
        const StreamParser::Update update = parser.finish({});
        QCOMPARE(update.serviceCodes, QList<int>{608});
        // The error names no model, so both slots get it, with the login message in place of
        // "Please".
        for (const auto &slot : parser.answers())
            QCOMPARE(slot.error, (AINetwork::StreamError{AINetwork::loginRequiredMessage(), 608}));
    }

    void emptyModelList()
    {
        // notify does not mean that an answer changed: it is true even with no slots to change.
        StreamParser parser({});
        QVERIFY(parser.feed(piece(QStringLiteral("gpt-3.5"), QStringLiteral("x"))).notify);
        QVERIFY(parser.finish({}).notify);
        QVERIFY(parser.answers().isEmpty());
    }

    void endOfStream_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("answers");

        // gpt-3.5 is left unfinished and claude is finished by its done flag, so the rows show
        // what an ending does to both kinds.
        const QByteArray text = piece(QStringLiteral("gpt-3.5"), QStringLiteral("part"));
        const QByteArray doneText = piece(QStringLiteral("claude"), QStringLiteral("all"),
                                          QStringLiteral("c1"), {{QStringLiteral("done"), true}});
        const QString partial = QStringLiteral("gpt-3.5|part|c1|done");
        const QString complete = QStringLiteral("claude|all|c1|done|m-claude|q-1");

        // With nothing received both slots fail. Finished and SessionInvalidated give -200, while
        // Cancelled, ConnectionFailed and PreparationFailed pass on the 5 that endOfStream() puts
        // into End.
        QTest::newRow("finished, nothing") << QByteArray() << int(End::Kind::Finished) << QString()
                                           << QStringList{"gpt-3.5|||done|error -200 processing failed",
                                                          "claude|||done|error -200 processing failed"};
        QTest::newRow("cancelled, nothing")
            << QByteArray() << int(End::Kind::Cancelled) << "Operation canceled"
            << QStringList{"gpt-3.5|||done|error 5 Request explicitly cancelled.",
                           "claude|||done|error 5 Request explicitly cancelled."};
        QTest::newRow("connection failed, nothing")
            << QByteArray() << int(End::Kind::ConnectionFailed) << "Connection refused"
            << QStringList{"gpt-3.5|||done|error 5 Connection refused",
                           "claude|||done|error 5 Connection refused"};
        QTest::newRow("session gone") << QByteArray() << int(End::Kind::SessionInvalidated) << QString()
                                      << QStringList{"gpt-3.5|||done|error -200 session Invalidated",
                                                     "claude|||done|error -200 session Invalidated"};
        // Only the part after the last "error:" is shown: "failed with error: x error:uninit"
        // becomes "uninit".
        QTest::newRow("adapter failed")
            << QByteArray() << int(End::Kind::PreparationFailed) << "failed with error: x error:uninit"
            << QStringList{"gpt-3.5|||done|error 5 uninit", "claude|||done|error 5 uninit"};
        QTest::newRow("finished after text") << text + doneText << int(End::Kind::Finished) << QString()
                                             << QStringList{partial + "|m-gpt-3.5|q-1", complete};
        // A cancel after some text is no error: the partial answer is closed as it stands.
        QTest::newRow("cancelled after text")
            << text + doneText << int(End::Kind::Cancelled) << "Operation canceled"
            << QStringList{partial + "|m-gpt-3.5|q-1", complete};
        // A cut-off answer must not look complete; the answer that had finished stays clean.
        QTest::newRow("connection failed after text")
            << text + doneText << int(End::Kind::ConnectionFailed) << "Connection closed"
            << QStringList{partial + "|error 5 Connection closed|m-gpt-3.5|q-1", complete};
        // After the end marker a lost connection no longer matters: the partial answer gets no
        // error, and neither does claude, which received nothing.
        QTest::newRow("connection failed after end marker")
            << text + "data:[DONE]\n\n"
            << int(End::Kind::ConnectionFailed) << "Connection closed"
            << QStringList{partial + "|m-gpt-3.5|q-1", "claude|||done"};
        // chopped(2) removes the two line feeds that end the event, so it waits in the parser
        // until finish() reads it.
        QTest::newRow("last event without separator")
            << text + piece(QStringLiteral("claude"), QStringLiteral("end")).chopped(2)
            << int(End::Kind::Finished) << QString()
            << QStringList{partial + "|m-gpt-3.5|q-1", "claude|end|c1|done|m-claude|q-1"};
        // The leftover half event cannot be read, which fails the answer still open with -200;
        // claude was done before and is not touched.
        QTest::newRow("normal end inside an event")
            << text + doneText + "data:{\"code\":0,\"da" << int(End::Kind::Finished) << QString()
            << QStringList{partial + "|error -200 ...|m-gpt-3.5|q-1", complete};
        // claude received nothing and still gets no error: the cancel error above belongs to a
        // reply that brought no data at all.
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
        // An empty chunk would itself fail the answers with -200 and hide what the ending does, so
        // it is not fed.
        if (!received.isEmpty())
            parser.feed(received);
        QVERIFY(parser.finish({End::Kind(kind), description, 5}).notify);
        QCOMPARE(summary(parser.answers()), answers);
    }

    // Wherever the network cuts the stream, the answers come out the same.
    void sameAnswersWhereverCut_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        const QByteArray stream = groupStream();
        // Runs from 1 to size - 1 so that neither half is empty, as an empty chunk is a failure: 5
        // bytes would give the cuts 1 to 4. Cuts count bytes, so they also fall inside events.
        for (qsizetype cut = 1; cut < stream.size(); ++cut)
            QTest::addRow("cut at %d", int(cut)) << QList<QByteArray>{stream.first(cut), stream.sliced(cut)};
        QList<QByteArray> bytes;
        for (char byte : stream)
            bytes.append(QByteArray(1, byte));
        QTest::newRow("byte by byte") << bytes;
    }

    void sameAnswersWhereverCut()
    {
        QFETCH(QList<QByteArray>, chunks);
        static const QStringList whole = finalAnswers({groupStream()});
        // Checked against fixed lines first, as two equally wrong results would also match each
        // other. claude keeps "Hello " beside its error 1122.
        QCOMPARE(whole, (QStringList{"gpt-3.5|Snø i Oslo 🌨 today.|c1|done|m-gpt-3.5|q-1",
                                     "gpt-4|It: rains today.|c1|done|m-gpt-4|q-1|keywords weather oslo",
                                     "claude|Hello |c1|done|error 1122 claude limit|m-claude|q-1"}));
        QCOMPARE(finalAnswers(chunks), whole);
    }
};

QTEST_GUILESS_MAIN(tst_StreamParser)
#include "tst_StreamParser.moc"
