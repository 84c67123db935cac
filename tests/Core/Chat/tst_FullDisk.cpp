// The chat engine on a store whose disk fills up mid-answer: a small file system made for the test (it
// needs the right to mount one, as the test command has when it runs as root; elsewhere the test is
// skipped). The answer fails in the view with a sentence saying why, the input is free again, and the
// write happens with the next save once there is room.
#include "ChatEngineFixture.h"
#include "Core/Chat/ChatStatus.h"

#include <QFile>
#include <QProcess>
#include <QTest>

class tst_FullDisk : public QObject
{
    Q_OBJECT

    ChatEngineFixture chat;
    QTemporaryDir m_mount;
    bool m_mounted = false;

    QString filler() const { return m_mount.filePath(QStringLiteral("filler")); }

    // Writes a file until the file system has no room left.
    void fillTheDisk()
    {
        QFile file(filler());
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray block(16 * 1024, 'f');
        while (file.write(block) == block.size() && file.flush()) {
        }
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(chat.start()); }

    void cleanupTestCase()
    {
        chat.engine.reset();
        chat.store.reset();
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_mount.path()});
    }

    void fullDiskFailsTheAnswerAndFreesTheInput()
    {
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                       QStringLiteral("size=4m,mode=0700"), QStringLiteral("tmpfs"),
                                       m_mount.path()}) == 0;
        if (!m_mounted)
            QSKIP("a file system of the test's own cannot be mounted here");
        chat.engine.reset();
        chat.store = std::make_unique<PersistenceController>(m_mount.filePath(QStringLiteral("chat.sqlite")),
                                                             KestruneModel::model());
        QString error;
        QVERIFY2(chat.store->load(&error), qPrintable(error));
        chat.engine = std::make_unique<AIChatManage>(chat.store.get(), *chat.defaults,
                                                     AINetwork::serviceCompletionTransport(chat.streamQueue.get()));

        AIDataChatPeople *bot = chat.bot(QStringLiteral("gpt-4"));
        AIDataChatSession *session = chat.session(bot);
        const QByteArray first = ChatEngineFixture::piece(QStringLiteral("gpt-4"), QStringLiteral("Start"), false);
        const QString large(512 * 1024, QLatin1Char('x'));
        chat.streamScenario(first + ChatEngineFixture::piece(QStringLiteral("gpt-4"), large, true),
                            {int(first.size())}, 3000);
        chat.engine->send(chat.request(session, QStringLiteral("question"), {bot}));

        // The first piece is written; then the disk fills up before the rest arrives.
        AIDataChatMessage *answer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (answer = session->messages().value(1), answer && answer->message() == QLatin1String("Start")), 10000);
        fillTheDisk();

        const QString reason = AIChatManage::tr(
            "The answer could not be saved because the disk is full. Free some space and try again.");
        QTRY_VERIFY_WITH_TIMEOUT(answer->isError(), 10000);
        QCOMPARE(answer->message(), QStringLiteral("Start") + large + QLatin1Char('\r') + reason);
        QCOMPARE(answer->chatStatus(), ChatStatus::receiveComplete);
        QCOMPARE(session->chatStatus(), ChatStatus::none);
        QVERIFY(!chat.engine->currentSessions().contains(session->id()));
        QVERIFY(chat.engine->cancelBlocks().isEmpty());

        // Room again: the next save writes the failed answer.
        QVERIFY(QFile::remove(filler()));
        QVERIFY(chat.view()->saveData());
        chat.engine->drainWrites();
        PersistenceController reopened(chat.store->store()->path(), KestruneModel::model());
        QVERIFY2(reopened.load(&error), qPrintable(error));
        const QList<AIDataChatMessage *> stored = reopened.viewContext()->fetch<AIDataChatMessage>(
            Predicate::eq(QStringLiteral("id"), answer->id()));
        QCOMPARE(stored.size(), 1);
        QVERIFY(stored.first()->isError());
        QCOMPARE(stored.first()->message(), answer->message());
    }

    // At start every answer an earlier run left open fails and is kept as a cut answer: a waiting one says
    // something went wrong, a receiving one keeps its text and says it was interrupted.
    void startFailsAnswersLeftOpen()
    {
        AIDataChatPeople *bot = chat.bot(QStringLiteral("gpt-4"));
        AIDataChatSession *session = chat.session(bot);
        auto *waiting = chat.view()->insert<AIDataChatMessage>();
        waiting->setChatStatus(ChatStatus::waitReceive);
        auto *receiving = chat.view()->insert<AIDataChatMessage>();
        receiving->setChatStatus(ChatStatus::receiving);
        receiving->setMessage(QStringLiteral("Half an"));
        session->addMessagesObject(waiting);
        session->addMessagesObject(receiving);
        QVERIFY(chat.view()->saveData());

        chat.engine->failPendingAnswers();
        QVERIFY(!chat.view()->hasChanges()); // saved
        QCOMPARE(waiting->chatStatus(), ChatStatus::none);
        QVERIFY(waiting->isError());
        QCOMPARE(receiving->chatStatus(), ChatStatus::receiveComplete);
        QVERIFY(receiving->isError());
        QCOMPARE(receiving->message(), QStringLiteral("Half an\r") + AIChatManage::tr("The answer was interrupted."));
    }
};

QTEST_GUILESS_MAIN(tst_FullDisk)
#include "tst_FullDisk.moc"
