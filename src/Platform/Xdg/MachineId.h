#pragma once

#include <QByteArray>
#include <QFile>

// The machine id of this installation (machine-id(5)), unchecked: the device id decides what counts.
namespace MachineId {
// The first bytes of /etc/machine-id; empty when it cannot be read.
inline QByteArray read()
{
    QFile file(QStringLiteral("/etc/machine-id"));
    return file.open(QIODevice::ReadOnly) ? file.read(64) : QByteArray();
}
} // namespace MachineId
