/*
 * Builds a thread-safe syslog sink; the final false sends messages without spdlog's own
 * formatting.
 */
#include "Platform/SystemLogSink.h"

#include <spdlog/sinks/syslog_sink.h>

#include <syslog.h>

namespace SystemLogSink {

spdlog::sink_ptr make()
{
    return std::make_shared<spdlog::sinks::syslog_sink_mt>("Orbel", LOG_PID, LOG_USER, false);
}

} // namespace SystemLogSink
