#pragma once

#include <QByteArray>

// The web engine's process-wide switches, settled before it starts: remote debugging of the pages stays
// off unless a developer sets ORBEL_WEB_DEVTOOLS=1.
namespace WebEngineSwitches {

void apply();
// The engine's extra command-line flags without any that open a debugging port.
QByteArray withoutRemoteDebugging(const QByteArray &chromiumFlags);

} // namespace WebEngineSwitches
