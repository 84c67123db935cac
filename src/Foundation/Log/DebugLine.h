#pragma once

#include <QString>

#include <cstdio>

// The program's short diagnostic lines, printed beside the log: each goes to standard error as one line,
// never into the log file or the system log.
namespace DebugLine {

inline void print(const QString &line)
{
    // One write per line, so lines from several threads do not interleave.
    const QByteArray text = line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
}

} // namespace DebugLine
