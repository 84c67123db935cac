#pragma once

#include "Foundation/Keys/VirtualKeyTable.h"

#include <QKeyCombination>

#include <optional>

// In-program keyboard shortcuts the views share, and the bridge from such a shortcut to a key of the
// virtual key table, with which the text editors' key lists are built.
namespace KeyboardShortcut {
QKeyCombination returnKey();
QKeyCombination escapeKey();
// Option+Space (Alt+Space here).
QKeyCombination optionSpace();

// The table's key for the shortcut's key when that is one of the special keys (arrows, Escape, Backspace,
// Delete, Home, End, Page Up, Page Down, Clear, Tab, Space, Return); none for any other key. The
// shortcut's modifiers are not looked at.
std::optional<VirtualKey> hotKeyKey(QKeyCombination shortcut);
} // namespace KeyboardShortcut
