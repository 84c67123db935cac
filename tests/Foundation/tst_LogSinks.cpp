/*
 * Checks the log from the text of a single entry up to the daily files on disk. The first tests
 * feed hand-made messages and compiler signatures to the formatter and to the function name
 * shortener. The next two write through a file logger in a temporary folder and check which days'
 * files remain. The last test installs the Qt message handler and reads back what ordinary logging
 * calls wrote, so it changes state shared by the whole process.
 */
#include "Foundation/Log/LogCallSite.h"
#include "Foundation/Log/LogSinks.h"
#include "Foundation/Log/MyLogFormatter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <spdlog/logger.h>

Q_LOGGING_CATEGORY(lcTest, "orbel.test")

namespace {
// Runs one message through the formatter without a logger or a file, so that a test sees exactly
// the bytes of an entry.
QString format(const spdlog::details::log_msg &msg)
{
    MyLogFormatter formatter;
    spdlog::memory_buf_t buffer;
    formatter.format(msg, buffer);
    return QString::fromUtf8(buffer.data(), qsizetype(buffer.size()));
}

// Turns a local date and time into the log clock's instant, which lets tests choose the moment of
// a message instead of waiting for it.
spdlog::log_clock::time_point at(const QDateTime &local)
{
    return spdlog::log_clock::time_point(std::chrono::milliseconds(local.toMSecsSinceEpoch()));
}

// Functions of the kinds that log, each returning the compiler's signature of itself.
template <class T> struct Holder
{
    // The return and parameter types are nested templates on purpose: their commas, brackets and
    // spaces all stand in the signature and must not be taken for part of the name.
    std::optional<std::pair<T, QList<QString>>> signature(const std::optional<std::pair<int, int>> &) const
    {
        // The signature has to travel inside the elaborate return type, so it is the first entry
        // of the list in the pair.
        return std::pair<T, QList<QString>>{T(), {QString::fromUtf8(Q_FUNC_INFO)}};
    }
    QByteArray operator()(int) const { return Q_FUNC_INFO; }
    static QByteArray ofOperators() { return Q_FUNC_INFO; }
};

QByteArray fromLambda()
{
    // Both lambdas are called on the spot, and the signature comes from the inner one. The short
    // name is expected to be that of the enclosing function.
    return [](const QString &) { return [] { return QByteArray(Q_FUNC_INFO); }(); }(QString());
}

namespace {
QByteArray inAnonymousNamespace(int)
{
    return Q_FUNC_INFO;
}
} // namespace
} // namespace

class tst_LogSinks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lineHasTheExactFormat_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        // The space, carriage return, ampersand and line break at the end belong to the entry:
        // they mark where it stops, since a message may hold line breaks of its own.
        QTest::newRow("plain") << QStringLiteral("saved")
                               << QStringLiteral(
                                      "2026-03-04 09:05:07.042 [ALL] [/src/Store.cpp:saveData():622] "
                                      "saved \r&\r\n");
        QTest::newRow("line breaks stay inside one entry")
            << QStringLiteral("one\ntwo\r\nthree")
            << QStringLiteral(
                   "2026-03-04 09:05:07.042 [ALL] [/src/Store.cpp:saveData():622] one\ntwo\r\nthree \r&\r\n");
    }
    void lineHasTheExactFormat()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        const QByteArray text = message.toUtf8();
        // Single-digit parts and 42 milliseconds show the zero padding: 09:05:07.042.
        const QDateTime when(QDate(2026, 3, 4), QTime(9, 5, 7, 42));
        // The message only views the text, so the byte array must outlive it. The level is err,
        // yet the line is expected to say [ALL].
        const spdlog::details::log_msg msg(at(when), spdlog::source_loc("/src/Store.cpp", 622, "saveData()"),
                                           "orbel", spdlog::level::err,
                                           spdlog::string_view_t(text.constData(), size_t(text.size())));
        QCOMPARE(format(msg), expected);
    }

    // The log names a function as its code does: no return type, parameters or template arguments.
    void functionNamesAreShort_data()
    {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("template member, long types")
            << Holder<int>().signature(std::nullopt)->second.first().toUtf8()
            << QByteArray("Holder::signature()");
        QTest::newRow("static member") << Holder<int>::ofOperators() << QByteArray("Holder::ofOperators()");
        QTest::newRow("call operator") << Holder<int>()(1) << QByteArray("Holder::operator()()");
        QTest::newRow("lambda in a lambda") << fromLambda() << QByteArray("fromLambda()");
        QTest::newRow("anonymous namespace")
            << inAnonymousNamespace(1) << QByteArray("inAnonymousNamespace()");
        QTest::newRow("this test") << QByteArray(Q_FUNC_INFO)
                                   << QByteArray("tst_LogSinks::functionNamesAreShort_data()");
        // Written out by hand: the < of the operator must stay in the name, while the <T> after
        // Holder must go.
        QTest::newRow("less-than operator")
            << QByteArray("bool Holder<T>::operator<(const Holder<T>&) const [with T = int]")
            << QByteArray("Holder::operator<()");
        // Here the name itself contains a space, so cutting at the last space before the
        // parentheses would leave just "bool()".
        QTest::newRow("conversion operator") << QByteArray("Holder<T>::operator bool() const [with T = int]")
                                             << QByteArray("Holder::operator bool()");
    }
    void functionNamesAreShort()
    {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, name);
        QCOMPARE(LogCallSite::functionName(signature.constData()), name);
    }

    // Only the newest seven daily files stay, by the date in their names, whatever days are missing.
    void oldFilesGoEvenAfterDaysWithoutARun()
    {
        QTemporaryDir dir;
        const QDate today = QDate::currentDate();
        // The days have gaps, so deleting only the file from exactly seven days ago would miss old
        // ones. Noon keeps the time well away from the change of day.
        for (int daysAgo : {3, 5, 6, 9, 10, 14, 20, 21, 30, 44, 45, 60, 90, 200, 365, 400})
            QFile(LogSinks::fileForDay(dir.path(),
                                       QDateTime(today.addDays(-daysAgo), QTime(12, 0)).toMSecsSinceEpoch()))
                .open(QIODevice::WriteOnly);
        // A file whose name carries no log date must neither be deleted nor use up one of the
        // seven places.
        QFile(dir.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
        auto logger = LogSinks::makeFileLogger(dir.path());
        logger->info("today");
        logger->flush();
        QStringList kept = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        QStringList expected{QStringLiteral("notes.txt")};
        // Today's new file counts too: with those from 3, 5, 6, 9, 10 and 14 days ago it makes
        // seven, so the file from 20 days ago and all older ones are gone.
        for (int daysAgo : {0, 3, 5, 6, 9, 10, 14})
            expected.append(
                QFileInfo(
                    LogSinks::fileForDay(
                        dir.path(), QDateTime(today.addDays(-daysAgo), QTime(12, 0)).toMSecsSinceEpoch()))
                    .fileName());
        // The directory listing is sorted by name, and the comparison depends on order.
        expected.sort();
        QCOMPARE(kept, expected);
    }

    void eighthDayEvictsTheOldestFile()
    {
        QTemporaryDir dir;
        auto logger = LogSinks::makeFileLogger(dir.path());
        const QDateTime today = QDateTime::currentDateTime();
        logger->info("today");
        // Today and seven later days make eight files, one more than may stay.
        for (int day = 1; day <= 7; ++day) {
            const QDateTime when = today.addDays(day);
            // The message carries its own time, so the logger moves on to the next day's file
            // without the clock being changed.
            logger->log(at(when), spdlog::source_loc("f.cpp", 1, "f()"), spdlog::level::info, "next day");
        }
        logger->flush();
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), LogSinks::kMaxFiles);
        // Today's file is the oldest of the eight and therefore the one evicted; days 1 to 7
        // remain.
        QVERIFY(!QFile::exists(LogSinks::fileForDay(dir.path(), today.toMSecsSinceEpoch())));
        QVERIFY(QFile::exists(LogSinks::fileForDay(dir.path(), today.addDays(1).toMSecsSinceEpoch())));
        QVERIFY(QFile::exists(LogSinks::fileForDay(dir.path(), today.addDays(7).toMSecsSinceEpoch())));
    }

    // Last: installs the program's handler for the rest of this process.
    void qtMessagesReachTheFileWithTheirCallSite()
    {
        QTemporaryDir dir;
        QVERIFY(LogSinks::install(dir.path(), nullptr));
        // The call must stay on the very next line, and the lambda on the one after it, because
        // the expected call sites are line and line + 1.
        const int line = __LINE__ + 1;
        qCCritical(lcTest) << "disk full";
        [] { qCCritical(lcTest) << "from a lambda"; }();
        // Errors are written before the call returns: no flush here.
        QFile file(LogSinks::fileForDay(dir.path(), QDateTime::currentMSecsSinceEpoch()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The bracket opens directly before "tests/", so the source path must be logged relative
        // to the project's root. The lambda's message is expected under the same function name.
        const QString site = QStringLiteral(
            " [ALL] "
            "[tests/Foundation/tst_LogSinks.cpp:tst_LogSinks::qtMessagesReachTheFileWithTheirCallSite():%1]");
        QVERIFY2(text.contains(site.arg(line) + QStringLiteral(" disk full \r&\r\n")), qPrintable(text));
        QVERIFY2(text.contains(site.arg(line + 1) + QStringLiteral(" from a lambda \r&\r\n")),
                 qPrintable(text));
        // A null handler brings back Qt's default, so later messages no longer go to a file in the
        // folder that is about to be removed.
        qInstallMessageHandler(nullptr);
    }
};

QTEST_GUILESS_MAIN(tst_LogSinks)
#include "tst_LogSinks.moc"
