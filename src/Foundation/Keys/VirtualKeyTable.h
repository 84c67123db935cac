#pragma once

#include <QString>
#include <Qt>

#include <optional>

// The one table from the stored virtual key codes of hot keys to what each key means here: its name on a
// Linux keyboard, its Qt key (in-program shortcuts) and its X11 keysym (global hot keys). Modifier keys map
// as fixed for the whole program: Command is Qt's Control in the program and Super for global hot keys,
// Option is Alt, Control is Qt's Meta in the program and Ctrl for global hot keys.
struct VirtualKey
{
    enum class Modifier { None, Command, Shift, Option, Control, Function, CapsLock, Help };

    quint32 code;
    const char *name; // the key cap's name ("P", "Space", "Enter"); a modifier's as a global hot key holds it
    Qt::Key qtKey;    // in-program key
    quint32 keysym;   // X11 keysym of the key itself
    Modifier modifier;

    // The modifier bit of an in-program shortcut (Qt::NoModifier for ordinary keys).
    Qt::KeyboardModifier qtModifier() const;
    // The X11 modifier mask bit of a global hot key (0 for ordinary keys).
    quint32 x11ModifierMask() const;
};

namespace VirtualKeyTable {
std::optional<VirtualKey> byCode(quint32 code);
// Used by the shortcut editors to turn a pressed key into its stored code.
std::optional<VirtualKey> byQtKey(Qt::Key key);
std::optional<VirtualKey> byModifier(VirtualKey::Modifier modifier);

inline constexpr quint32 kControl = 59;
inline constexpr quint32 kOption = 58;
inline constexpr quint32 kSpace = 49;
inline constexpr quint32 kP = 35;
} // namespace VirtualKeyTable
