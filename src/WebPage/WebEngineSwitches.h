#pragma once

#include <QByteArray>

// The web engine's process-wide switches, settled before it starts: all of our pages share one renderer
// (they are one site, so a second and third page cost little), and remote debugging of the pages stays off
// unless a developer sets ORBEL_WEB_DEVTOOLS=1.
namespace WebEngineSwitches {

void apply();
// The flags the engine starts with, from those given in the environment: without any that open a
// debugging port unless `devtools`.
QByteArray programFlags(const QByteArray &givenFlags, bool devtools);

} // namespace WebEngineSwitches
