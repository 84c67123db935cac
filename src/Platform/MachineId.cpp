/*
 * Reads at most 64 bytes, untrimmed, so a trailing newline stays in.
 */
#include "Platform/MachineId.h"

#include <QFile>

namespace MachineId {

QByteArray read()
{
    QFile file(QStringLiteral("/etc/machine-id"));
    return file.open(QIODevice::ReadOnly) ? file.read(64) : QByteArray();
}

} // namespace MachineId
