#include "Foundation/Keys/HotKeyChord.h"

namespace {
// Only the left-hand modifier keys modify; their right-hand twins in the key table are ordinary keys here.
bool isHotKeyModifier(const VirtualKey &key)
{
    switch (key.code) {
    case 0x37: // command
    case 0x38: // shift
    case 0x3A: // option
    case 0x3B: // control
    case 0x39: // caps lock
    case 0x3F: // function
    case 0x72: // help
        return true;
    default:
        return false;
    }
}
} // namespace

HotKeyChord HotKeyChord::fromCombo(const KeyCombo &combo)
{
    HotKeyChord chord;
    chord.text = combo.displayText().value_or(QString());
    bool inexpressible = false;
    bool hasMainKey = false;
    for (const VirtualKey &key : combo.keys()) {
        if (!isHotKeyModifier(key)) {
            hasMainKey = true;
            chord.keysym = key.keysym;
            continue;
        }
        const quint32 mask = key.x11ModifierMask();
        if (mask == 0)
            inexpressible = true;
        chord.modifiers |= mask;
    }
    if (!hasMainKey) {
        chord.keysym = 0;
        chord.modifiers = 0;
        chord.kind = Kind::none;
    } else {
        chord.kind = inexpressible || chord.keysym == 0 ? Kind::unsupported : Kind::valid;
    }
    return chord;
}
