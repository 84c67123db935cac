/*
 * Checks the sentence a user reads for a failed answer. The rows give an error's domain, code and
 * connection flag with the text expected for them; message() runs once per row, builds a
 * StreamError from the first three and compares the whole sentence. Rows share no state, and
 * neither network nor window is needed.
 */
#include "Service/Pipeline/ServerErrorCode.h"
#include "Service/Stream/StreamErrorText.h"

#include <QNetworkReply>
#include <QTest>

using AINetwork::StreamError;

// A failed answer reads as a sentence of its kind, never as the network's description.
class tst_StreamErrorText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void message_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("connection");
        QTest::addColumn<QString>("text");
        // Refused and host not found share this sentence because no answer had begun; a connection
        // closed midway reads as lost instead.
        const QString unreachable =
            QStringLiteral("Orbel cannot reach the service. Check your connection and try again.");
        const QString lost = QStringLiteral("The connection was lost while answering. Please try again.");
        const QString timedOut = QStringLiteral("The request timed out. Please try again.");
        const QString serviceError =
            QStringLiteral("The service answered with an error. Please try again later.");
        // The enum is cast to int to fit the "code" column: a row must stream its values in the
        // order and types of addColumn.
        QTest::newRow("refused") << "Connection refused" << int(QNetworkReply::ConnectionRefusedError) << true
                                 << unreachable;
        QTest::newRow("no such host")
            << "Host not found" << int(QNetworkReply::HostNotFoundError) << true << unreachable;
        QTest::newRow("closed while answering")
            << "Connection closed" << int(QNetworkReply::RemoteHostClosedError) << true << lost;
        QTest::newRow("timed out") << "Operation canceled" << int(QNetworkReply::TimeoutError) << true
                                   << timedOut;
        QTest::newRow("protocol failure")
            << "Protocol error" << int(QNetworkReply::ProtocolFailure) << true << serviceError;
        // Code -200 alone does not pick the sentence: this domain gives the general service error,
        // "..." below gives the interrupted one.
        QTest::newRow("unreadable reply") << "processing failed" << -200 << false << serviceError;
        // A stream that ended before its last event shows what the answer cut by a crash shows, not "...".
        QTest::newRow("ended before its last event")
            << "..." << -200 << false << QStringLiteral("The answer was interrupted.");
        // The service's own failures keep their sentences, also for a code the network uses too.
        QTest::newRow("service code")
            << "busy" << 1101 << false << serverErrorText(ServerErrorCode::waitPreviousQuery);
        // Here the domain itself comes back unchanged.
        QTest::newRow("service text with a small code")
            << "Please sign in again." << 608 << false << "Please sign in again.";
    }
    void message()
    {
        QFETCH(QString, domain);
        QFETCH(int, code);
        QFETCH(bool, connection);
        QFETCH(QString, text);
        QCOMPARE(StreamErrorText::message(StreamError{domain, code, connection}), text);
    }
};

QTEST_GUILESS_MAIN(tst_StreamErrorText)
#include "tst_StreamErrorText.moc"
