#pragma once

#include <QByteArray>

// The machine id of this installation (machine-id(5)), unchecked: the device id decides what counts.
namespace MachineId {
// The first bytes of /etc/machine-id; empty when it cannot be read.
QByteArray read();
} // namespace MachineId
