#pragma once

#include "Foundation/Keys/VirtualKeyTable.h"

// The recorder's lookup: an X11 keysym as a key event carries it (QKeyEvent::nativeVirtualKey) to its row
// of the table. Left and right modifiers keep their own codes (Super_L/R are Command and right Command,
// Alt_L/R Option, Control_L/R Control, Shift_L/R Shift); a shifted letter is its letter, Meta_L/R count as
// Alt and Shift+Tab as Tab. Unlike byQtKey, Ctrl is recorded as Control, as the hot keys read it.
namespace VirtualKeyTable {
std::optional<VirtualKey> byKeysym(quint32 keysym);
} // namespace VirtualKeyTable
