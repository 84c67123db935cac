#pragma once

#include <QString>

// The XDG base directories of the user (with the standard fallbacks under HOME).
namespace XdgPaths {
QString stateHome();  // $XDG_STATE_HOME or ~/.local/state
QString configHome(); // $XDG_CONFIG_HOME or ~/.config
QString dataHome();   // $XDG_DATA_HOME or ~/.local/share
QString cacheHome();  // $XDG_CACHE_HOME or ~/.cache

// A folder for sockets and locks that only this user can reach: $XDG_RUNTIME_DIR, else
// <temp>/orbel-runtime-<uid>, else <cache>/Orbel/runtime. A folder is used only when it is a real folder
// of this user with mode 0700 (made so when it is missing); one that is not is reported and passed over.
QString runtimeDir();

// True when `path` is a folder (not a link) owned by this user that no one else may enter (0700). A
// missing folder is made so first; with `repairMode`, an own folder with a wider mode is narrowed.
bool ensurePrivateFolder(const QString &path, bool repairMode = false);

// Where Orbel writes its log files.
QString logFolder();
} // namespace XdgPaths
