/*
 * Checks the exact text of a log line, the change from one daily file to the next, and the way
 * from Qt's logging calls to a file. The format test hands made-up messages straight to the
 * formatter, while the others write real files into temporary directories through LogSinks.
 */
#include "App/Base/LogSinks.h"
#include "App/Base/MyLogFormatter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <spdlog/logger.h>

Q_LOGGING_CATEGORY(lcTest, "orbel.test")

namespace {
// Runs the formatter without a logger or sink, so that a test can compare the whole entry, line
// ending included.
QString format(const spdlog::details::log_msg &msg)
{
    MyLogFormatter formatter;
    spdlog::memory_buf_t buffer;
    formatter.format(msg, buffer);
    return QString::fromUtf8(buffer.data(), qsizetype(buffer.size()));
}

// Passes the instant as milliseconds since the epoch, so the .042 of the format test is not lost.
spdlog::log_clock::time_point at(const QDateTime &local)
{
    return spdlog::log_clock::time_point(std::chrono::milliseconds(local.toMSecsSinceEpoch()));
}
} // namespace

class tst_LogSinks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lineHasTheExactFormat_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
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
        // The last argument of QTime is milliseconds: 42 must come out padded, as 042. The message
        // below has level err, yet the expected tag is [ALL].
        const QDateTime when(QDate(2026, 3, 4), QTime(9, 5, 7, 42));
        const spdlog::details::log_msg msg(at(when), spdlog::source_loc("/src/Store.cpp", 622, "saveData()"),
                                           "orbel", spdlog::level::err,
                                           spdlog::string_view_t(text.constData(), size_t(text.size())));
        QCOMPARE(format(msg), expected);
    }

    void eighthDayEvictsTheOldestFile()
    {
        QTemporaryDir dir;
        auto logger = LogSinks::makeFileLogger(dir.path());
        const QDateTime today = QDateTime::currentDateTime();
        logger->info("today");
        // Entries stamped by hand take the log through eight days, from today to today + 7,
        // without waiting for them.
        for (int day = 1; day <= 7; ++day) {
            const QDateTime when = today.addDays(day);
            logger->log(at(when), spdlog::source_loc("f.cpp", 1, "f()"), spdlog::level::info, "next day");
        }
        logger->flush();
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), LogSinks::kMaxFiles);
        // The count alone would not show which file went: today's must be gone, while the first
        // and the last of the later days are still there.
        QVERIFY(!QFile::exists(LogSinks::fileForDay(dir.path(), today.toMSecsSinceEpoch())));
        QVERIFY(QFile::exists(LogSinks::fileForDay(dir.path(), today.addDays(1).toMSecsSinceEpoch())));
        QVERIFY(QFile::exists(LogSinks::fileForDay(dir.path(), today.addDays(7).toMSecsSinceEpoch())));
    }

    // Last: installs the program's handler for the rest of this process.
    void qtMessagesReachTheFileWithTheirCallSite()
    {
        QTemporaryDir dir;
        QVERIFY(LogSinks::install(dir.path(), nullptr));
        // Must stay directly above the logging call, since + 1 stands for the line right after
        // this one.
        const int line = __LINE__ + 1;
        qCCritical(lcTest) << "disk full";
        // Errors are written before the call returns: no flush here.
        QFile file(LogSinks::fileForDay(dir.path(), QDateTime::currentMSecsSinceEpoch()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Compares the entry from the file path to its end, so the time at its start does not
        // matter.
        const QString site = QStringLiteral("%1:%2:%3] disk full \r&\r\n")
                                 .arg(QString::fromUtf8(__FILE__), QString::fromUtf8(Q_FUNC_INFO))
                                 .arg(line);
        QVERIFY2(text.contains(site), qPrintable(text));
        // Null puts Qt's default handler back before the temporary directory is removed.
        qInstallMessageHandler(nullptr);
    }
};

QTEST_GUILESS_MAIN(tst_LogSinks)
#include "tst_LogSinks.moc"
