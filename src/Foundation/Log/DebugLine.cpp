#include "Foundation/Log/DebugLine.h"

#include <cstdio>

namespace DebugLine {

void print(const QString &line)
{
    // One write per line, so lines from several threads do not interleave.
    const QByteArray text = line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
}

} // namespace DebugLine
