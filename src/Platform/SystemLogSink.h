#pragma once

#include <spdlog/common.h>

// The system log as a sink of the program's log (syslog, facility "user", tagged "Orbel" with the pid).
namespace SystemLogSink {
spdlog::sink_ptr make();
} // namespace SystemLogSink
