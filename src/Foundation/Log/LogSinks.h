#pragma once

#include <QString>

#include <spdlog/common.h>

#include <memory>

namespace spdlog {
class logger;
}

// The program's log: the system log and a daily rolling file (one file a day, 7 kept) in `folder`.
// install() also routes Qt's own messages (qCDebug ... qCCritical) there, with the call site's file,
// function and line. Errors reach the file before the logging call returns.
class LogSinks
{
public:
    static constexpr int kMaxFiles = 7;

    // Installs once for the whole run; later calls do nothing. `systemLog` is the platform's system-log
    // sink (none in tests). Returns false when the folder is unusable (the system log still works then).
    static bool install(const QString &folder, const spdlog::sink_ptr &systemLog);

    // Writes out whatever the sinks hold; called at shutdown.
    static void flush();

    // The path of the log file for the day of `msecsSinceEpoch`.
    static QString fileForDay(const QString &folder, qint64 msecsSinceEpoch);

    // The installed logger, or null before install().
    static std::shared_ptr<spdlog::logger> logger();

    // A logger that writes only the daily file in `folder`; for tests of the file format and rolling.
    static std::shared_ptr<spdlog::logger> makeFileLogger(const QString &folder);
};
