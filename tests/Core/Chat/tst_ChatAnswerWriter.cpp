/*
 * Checks how the answer writer stores error codes and that it reports the end of a session that is
 * not in the store. The second test submits a running and then a finished answer and drains the
 * queue after each, so the writes are over before it reads the callback's list.
 */
#include "Foundation/SerialQueue.h"
#include "Core/Chat/ChatAnswerWriter.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/KestruneModel.h"

#include <QTemporaryDir>
#include <QTest>

class tst_ChatAnswerWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void errorCodesAreClamped_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("stored");
        // Stored codes fit a signed 16-bit range: 1101 and -200 pass unchanged, 70000 becomes
        // 32767 and -70000 becomes -32768.
        QTest::newRow("service code") << 1101 << 1101;
        QTest::newRow("processing failed") << -200 << -200;
        QTest::newRow("too large") << 70000 << 32767;
        QTest::newRow("too small") << -70000 << -32768;
    }
    void errorCodesAreClamped()
    {
        QFETCH(int, code);
        QFETCH(int, stored);
        QCOMPARE(int(ChatAnswerWriter::storedErrorCode(code)), stored);
    }

    // A session that cannot be loaded must still leave the list of running
    // sessions at the end.
    void lostSessionStillFinishes()
    {
        QTemporaryDir dir;
        PersistenceController store(dir.filePath("chat.sqlite"), KestruneModel::model());
        QString error;
        QVERIFY2(store.load(&error), qPrintable(error));
        SerialQueue queue(QStringLiteral("writes"));
        QStringList finished;
        // The store is new and empty, so id 42 matches no row.
        auto writer = ChatAnswerWriter::make(
            &store, &queue, ObjectId(QStringLiteral("AIDataChatSession"), 42), QStringLiteral("s-1"), {},
            [&finished](const QString &id) { finished.append(id); });
        const AIChatMessage running(QStringLiteral("a"), AIChatMessage::SourceType::other, {}, {}, {}, {},
                                    false);
        const AIChatMessage done(QStringLiteral("ab"), AIChatMessage::SourceType::other, {}, {}, {}, {},
                                 true);
        ChatAnswerWriter::submit(writer, {running});
        queue.drain();
        // An answer that is still running must not report the end; the finished one below does so
        // exactly once.
        QVERIFY(finished.isEmpty());
        ChatAnswerWriter::submit(writer, {done});
        queue.drain();
        QCOMPARE(finished, QStringList{QStringLiteral("s-1")});
    }
};

QTEST_GUILESS_MAIN(tst_ChatAnswerWriter)
#include "tst_ChatAnswerWriter.moc"
