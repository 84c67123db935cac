// Message dates: the two relative days by name, other days in the locale's short date, all with the
// locale's short time.
#include "Foundation/RelativeDateFormatter.h"

#include <QTest>

// Rows give a date and its expected text, and string() formats them against one fixed present
// moment, so the result does not depend on the day of the run.
class tst_RelativeDateFormatter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void string_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("today") << QDateTime(QDate(2024, 3, 10), QTime(9, 5)) << "Today 09:05";
        QTest::newRow("yesterday, just before midnight")
            << QDateTime(QDate(2024, 3, 9), QTime(23, 59)) << "Yesterday 23:59";
        QTest::newRow("two days ago") << QDateTime(QDate(2024, 3, 8), QTime(9, 5)) << "08.03.24 09:05";
        QTest::newRow("another year") << QDateTime(QDate(2023, 12, 31), QTime(18, 30)) << "31.12.23 18:30";
    }

    void string()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, text);
        // A fixed locale keeps the machine's settings out of it: German short forms give 08.03.24
        // and 09:05.
        const RelativeDateFormatter formatter(QLocale(QLocale::German, QLocale::Germany));
        // The present is one minute past midnight, so 23:59 lies two minutes back and must still
        // read as yesterday: calendar days count, not elapsed hours.
        QCOMPARE(formatter.string(date, QDateTime(QDate(2024, 3, 10), QTime(0, 1))), text);
    }
};

QTEST_GUILESS_MAIN(tst_RelativeDateFormatter)
#include "tst_RelativeDateFormatter.moc"
