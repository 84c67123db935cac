/*
 * Checks how a service error becomes the text shown to the user. A code with an entry of its own
 * gives a fixed text; otherwise the error's domain is shown, and if that is empty too, a generic
 * sentence followed by the code. The table test goes through these steps with chosen codes, and
 * the last test sweeps a whole range to find entries that are missing or not expected.
 */
#include "Service/Pipeline/ServerErrorCode.h"

#include <QTest>

class tst_ServerErrorCode : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The texts are compared character by character, so oddities such as a double space or a curly
    // apostrophe are part of what is fixed here.
    void message_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("text");
        const QString generic = QStringLiteral("An error occurred. Please try again later.");
        // A listed code wins over a domain that is not empty.
        QTest::newRow("1101 whatever the domain")
            << 1101 << "anything"
            << "Please wait for the AI to finish your previous query first.";
        QTest::newRow("1502") << 1502 << ""
                              << "Openai response timeout";
        QTest::newRow("1505 shares 1502's text") << 1505 << ""
                                                 << "Openai response timeout";
        QTest::newRow("1510") << 1510 << ""
                              << "Claude response timeout";
        QTest::newRow("1511 shares 1510's text") << 1511 << ""
                                                 << "Claude response timeout";
        QTest::newRow("1504 keeps its double space") << 1504 << ""
                                                     << "Orbel is too popular now. We are waiting for OpenAI "
                                                        "to increase the usage limit.  Please stay tuned "
                                                        "and we will be back soon.";
        QTest::newRow("1501 keeps OpenAl")
            << 1501 << ""
            << "Openai server is busy. Please switch to Claude during the OpenAl outage.";
        QTest::newRow("1132 keeps the typographic apostrophe")
            << 1132 << ""
            << QStringLiteral(
                   u"The response was filtered due to the prompt triggering OpenAI\u2019s content management "
                   u"policy. Please modify your prompt and retry.");
        QTest::newRow("1516") << 1516 << ""
                              << "Get unexpected function call";
        // With no entry for the code, the domain is shown unchanged and the code is not added.
        QTest::newRow("unknown 1000 shows the domain") << 1000 << "Connection refused"
                                                       << "Connection refused";
        QTest::newRow("unknown 1106 shows the domain") << 1106 << "Token无效" << QStringLiteral(u"Token无效");
        // Neither an entry nor a domain: the result is the generic sentence, a colon and the code,
        // here ending in ":1517".
        QTest::newRow("unknown 1517 with no domain") << 1517 << "" << generic + ":1517";
        QTest::newRow("code 0 with no domain") << 0 << "" << generic + ":0";
        // The sign counts: -1101 does not match the entry for 1101 and keeps its minus in the
        // text.
        QTest::newRow("negative 1101 is unknown") << -1101 << "" << generic + ":-1101";
    }
    void message()
    {
        QFETCH(int, code);
        QFETCH(QString, domain);
        QFETCH(QString, text);
        QCOMPARE(serverErrorMessage(ServiceError{domain, code}), text);
    }

    // No error at all differs from code 0 with an empty domain: the first gives the plain
    // sentence, the second adds ":0".
    void noErrorGivesTheGenericTextAlone()
    {
        QCOMPARE(serverErrorMessage(std::nullopt),
                 QStringLiteral("An error occurred. Please try again later."));
    }

    void everyListedCodeHasItsOwnEntry()
    {
        const QList<int> listed{1101, 1103, 1104, 1108, 1109, 1110, 1111, 1115, 1116, 1119, 1120,
                                1121, 1122, 1125, 1126, 1131, 1132, 1501, 1502, 1503, 1504, 1505,
                                1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514, 1515, 1516};
        // The range goes past both ends of the list and through its gaps. 1102, for instance, must
        // map to unknown and have an empty text, while 1101 and 1103 must have both an entry and a
        // text. A new code in this range has to be added to the list above as well.
        for (int code = 1000; code < 1600; ++code) {
            const ServerErrorCode entry = serverErrorCode(code);
            QCOMPARE(entry != ServerErrorCode::unknown, listed.contains(code));
            QCOMPARE(serverErrorText(entry).isEmpty(), !listed.contains(code));
        }
    }
};

QTEST_GUILESS_MAIN(tst_ServerErrorCode)
#include "tst_ServerErrorCode.moc"
