#pragma once

#include <QString>

// The program's short diagnostic lines, printed beside the log: each goes to standard error as one line,
// never into the log file or the system log.
namespace DebugLine {

void print(const QString &line);

} // namespace DebugLine
