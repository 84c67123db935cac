#include "Platform/SingleInstance.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class tst_SingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondInstanceHandsOverItsUrlOrAReopen()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.tryBecomePrimary());
        QVERIFY((QFile::permissions(first.socketPath()) & (QFile::ReadOther | QFile::WriteOther)) == 0);
        QSignalSpy urls(&first, &SingleInstance::urlReceived);
        QSignalSpy reopens(&first, &SingleInstance::reopenRequested);

        SingleInstance second(dir.path());
        QVERIFY(!second.tryBecomePrimary());
        QVERIFY(second.sendToPrimary(QStringLiteral("orbelAI://iscreen=abc")));
        QTRY_COMPARE(urls.count(), 1);
        QCOMPARE(urls.first().first().toString(), QStringLiteral("orbelAI://iscreen=abc"));
        QVERIFY(second.sendToPrimary(QString()));
        QTRY_COMPARE(reopens.count(), 1);
    }

    void oversizedMessagesAreDropped()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.tryBecomePrimary());
        QSignalSpy urls(&first, &SingleInstance::urlReceived);
        QVERIFY(!SingleInstance(dir.path())
                     .sendToPrimary(QString(SingleInstance::kMaxMessage, QLatin1Char('a'))));

        // A peer that announces a huge frame is cut off.
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        QVERIFY(socket.waitForConnected(2000));
        QByteArray frame;
        QDataStream(&frame, QIODevice::WriteOnly) << qint32(100 * 1024 * 1024);
        socket.write(frame + "url\nx");
        socket.flush();
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(urls.count(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
