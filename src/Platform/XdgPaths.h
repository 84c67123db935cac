#pragma once

#include <QString>

// The XDG base directories of the user (with the standard fallbacks under HOME).
namespace XdgPaths {
QString stateHome();  // $XDG_STATE_HOME or ~/.local/state
QString configHome(); // $XDG_CONFIG_HOME or ~/.config
QString dataHome();   // $XDG_DATA_HOME or ~/.local/share
QString runtimeDir(); // $XDG_RUNTIME_DIR, else a private folder in the temporary directory

// Where Orbel writes its log files.
QString logFolder();
} // namespace XdgPaths
