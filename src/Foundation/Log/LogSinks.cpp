/*
 * Routes Qt's messages through one process-wide spdlog logger to an optional system sink and a
 * daily file. install() builds the sinks, then the logger, and puts the Qt handler in last,
 * because the handler relies on g_logger being set. Whenever the file sink opens a file, at the
 * start and at each rollover, its hook prunes the folder. The file name pattern is spelled out in
 * kBaseName, removeOldFiles() and fileForDay(), which have to change together.
 */
#include "Foundation/Log/LogSinks.h"

#include "Foundation/Log/LogCallSite.h"
#include "Foundation/Log/MyLogFormatter.h"
#include "Foundation/Settings/PrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <spdlog/logger.h>
#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/spdlog.h>

namespace {
constexpr const char *kBaseName = "orbel.log";

std::shared_ptr<spdlog::logger> g_logger;

spdlog::level::level_enum levelFor(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return spdlog::level::debug;
    case QtInfoMsg:
        return spdlog::level::info;
    case QtWarningMsg:
        return spdlog::level::warn;
    case QtCriticalMsg:
        return spdlog::level::err;
    case QtFatalMsg:
        return spdlog::level::critical;
    }
    return spdlog::level::info;
}

void handleQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The converted texts stay in locals because source_loc and string_view_t hold only pointers
    // into them; a temporary would be gone before log() reads it.
    const QByteArray text = message.toUtf8();
    // The line names the function as its code does and the file within the source tree.
    const QByteArray file = context.file ? LogCallSite::fileName(context.file) : QByteArray();
    const QByteArray function = context.function ? LogCallSite::functionName(context.function) : QByteArray();
    const spdlog::source_loc where(file.constData(), context.line, function.constData());
    g_logger->log(where, levelFor(type), spdlog::string_view_t(text.constData(), std::size_t(text.size())));
    // A fatal message ends the process here, so buffered entries are written out first.
    if (type == QtFatalMsg) {
        g_logger->flush();
        std::abort();
    }
}

// Keeps the newest daily files by the date in their names (spdlog's own count only finds files of
// consecutive days, so a day without a run left older files behind for good); never the file just opened.
void removeOldFiles(const QString &folder, const QString &opened)
{
    static const QRegularExpression daily(QStringLiteral("^orbel_\\d{4}-\\d{2}-\\d{2}\\.log$"));
    // Zero-padded dates sort by name as they do by time, so the reversed order puts the newest
    // first. With 9 daily files and a limit of 7, the loop below visits indexes 7 and 8, the two
    // oldest.
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::Reversed);
    files.removeIf([](const QString &name) { return !daily.match(name).hasMatch(); });
    for (qsizetype i = LogSinks::kMaxFiles; i < files.size(); ++i) {
        const QString path = QDir(folder).filePath(files.at(i));
        // After the clock is set back, the file just opened can sort behind newer names and land
        // past the limit.
        if (QFileInfo(path) != QFileInfo(opened))
            QFile::remove(path);
    }
}

// spdlog puts the date before the extension, so "orbel.log" becomes "orbel_yyyy-MM-dd.log". At a
// rollover the hook runs while the sink holds its lock, so nothing in it may log to this sink.
std::shared_ptr<spdlog::sinks::daily_file_sink_mt> makeFileSink(const QString &folder)
{
    const std::string base = QDir(folder).filePath(QString::fromLatin1(kBaseName)).toStdString();
    spdlog::file_event_handlers events;
    events.after_open = [folder](const spdlog::filename_t &opened, std::FILE *) {
        removeOldFiles(folder, QString::fromStdString(opened));
    };
    // Rolls over at 00:00, appends to an existing file instead of truncating it, and turns
    // spdlog's own file limit off with the last 0.
    auto sink = std::make_shared<spdlog::sinks::daily_file_sink_mt>(base, 0, 0, false, 0, events);
    sink->set_formatter(std::make_unique<MyLogFormatter>());
    return sink;
}

void configure(spdlog::logger &logger)
{
    logger.set_level(spdlog::level::trace);
    logger.flush_on(spdlog::level::err);
}
} // namespace

bool LogSinks::install(const QString &folder, const spdlog::sink_ptr &systemLog)
{
    if (g_logger)
        return true;
    std::vector<spdlog::sink_ptr> sinks;
    // The system log gets the bare message; it adds its own time and severity.
    if (systemLog)
        sinks.push_back(systemLog);
    bool fileOk = PrivateFiles::makeFolder(folder);
    PrivateFiles::restrictAllIn(folder);
    if (fileOk) {
        // spdlog throws when the file cannot be opened; catching it here lets the logger still be
        // built with the system sink alone, or with no sink at all.
        try {
            sinks.push_back(makeFileSink(folder));
        } catch (const spdlog::spdlog_ex &) {
            fileOk = false;
        }
    }
    g_logger = std::make_shared<spdlog::logger>("orbel", sinks.begin(), sinks.end());
    configure(*g_logger);
    // Entries below error level reach the file within a second.
    spdlog::register_logger(g_logger);
    // The periodic flush visits registered loggers, which is why g_logger is registered above.
    spdlog::flush_every(std::chrono::seconds(1));
    qInstallMessageHandler(handleQtMessage);
    return fileOk;
}

void LogSinks::flush()
{
    if (g_logger)
        g_logger->flush();
}

QString LogSinks::fileForDay(const QString &folder, qint64 msecsSinceEpoch)
{
    const QString day =
        QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toString(QStringLiteral("yyyy-MM-dd"));
    return QDir(folder).filePath(QStringLiteral("orbel_%1.log").arg(day));
}

std::shared_ptr<spdlog::logger> LogSinks::logger()
{
    return g_logger;
}

// Leaves g_logger and spdlog's registry alone, so the periodic flush does not reach this logger:
// entries below error level wait for an explicit flush. A file that cannot be opened throws to the
// caller.
std::shared_ptr<spdlog::logger> LogSinks::makeFileLogger(const QString &folder)
{
    QDir().mkpath(folder);
    auto logger = std::make_shared<spdlog::logger>("orbel.file", makeFileSink(folder));
    configure(*logger);
    return logger;
}
