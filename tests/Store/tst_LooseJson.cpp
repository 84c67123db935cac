/*
 * Table-driven checks of LooseJson::text and LooseJson::integer: QtTest calls the _data slot
 * first, then runs the slot of the same name once per row, which fetches the row's columns and
 * compares the result.
 */
#include "Store/Entities/LooseJson.h"

#include <QJsonObject>
#include <QTest>

// Lenient reads of outside JSON: any type gives a text or a whole number, nothing fails.
class tst_LooseJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QJsonValue("a") << "a";
        // The JSON number is held as a double, yet must come out as plain digits and not in an
        // exponent form such as 5.55123e+06.
        QTest::newRow("whole number") << QJsonValue(5551234) << "5551234";
        QTest::newRow("fraction") << QJsonValue(1.5) << "1.5";
        QTest::newRow("true") << QJsonValue(true) << "true";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << "";
    }
    void texts()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(LooseJson::text(value), text);
    }

    void integers_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("number");
        QTest::newRow("number") << QJsonValue(1700000000) << qint64(1700000000);
        // Cut toward zero; rounding would give 1700000001.
        QTest::newRow("fraction cut") << QJsonValue(1700000000.9) << qint64(1700000000);
        QTest::newRow("digit text") << QJsonValue("1800000000") << qint64(1800000000);
        // 2^53 is 9007199254740992 and a double can't hold the next whole number, so this passes
        // only if the text is read straight as an integer. The leading space must not stop it.
        QTest::newRow("digits past 2^53") << QJsonValue(" 9007199254740993") << qint64(9007199254740993);
        QTest::newRow("decimal text") << QJsonValue("12.7") << qint64(12);
        QTest::newRow("no number in the text") << QJsonValue("soon") << qint64(0);
        QTest::newRow("true") << QJsonValue(true) << qint64(1);
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << qint64(0);
    }
    void integers()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, number);
        QCOMPARE(LooseJson::integer(value), number);
    }
};

QTEST_GUILESS_MAIN(tst_LooseJson)
#include "tst_LooseJson.moc"
