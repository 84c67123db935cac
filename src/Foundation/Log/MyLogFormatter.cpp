/*
 * Builds each log line piece by piece in the buffer spdlog passes in. The formatter holds no
 * state, so clone() can simply make a new one.
 */
#include "Foundation/Log/MyLogFormatter.h"

#include <QDateTime>

#include <chrono>

namespace {
void append(spdlog::memory_buf_t &dest, const char *text, std::size_t size)
{
    dest.append(text, text + size);
}

// A message logged without a call site has null file and function pointers; skipping them gives
// "[::0]" instead of a crash in strlen.
void append(spdlog::memory_buf_t &dest, const char *text)
{
    if (text)
        append(dest, text, std::strlen(text));
}
} // namespace

void MyLogFormatter::format(const spdlog::details::log_msg &msg, spdlog::memory_buf_t &dest)
{
    const qint64 ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(msg.time.time_since_epoch()).count();
    const QByteArray date =
        QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    append(dest, date.constData(), std::size_t(date.size()));
    append(dest, " [");
    append(dest, kLevelText);
    append(dest, "] [");
    append(dest, msg.source.filename);
    append(dest, ":");
    append(dest, msg.source.funcname);
    append(dest, ":");
    const std::string line = std::to_string(msg.source.line);
    append(dest, line.data(), line.size());
    append(dest, "] ");
    append(dest, msg.payload.data(), msg.payload.size());
    // The line feed has to be written here, since a custom formatter replaces the spdlog one that
    // would add the line ending.
    append(dest, " \r&\r\n");
}

std::unique_ptr<spdlog::formatter> MyLogFormatter::clone() const
{
    return std::make_unique<MyLogFormatter>();
}
