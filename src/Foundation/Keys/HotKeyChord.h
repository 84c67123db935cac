#pragma once

#include "Foundation/Keys/KeyCombo.h"

#include <QString>

// A global hot key as the X server takes it, read from a stored combination: the keysym of one key and the
// modifier mask held with it. Modifier keys are collected in any order; of the other keys the last one wins.
// The right-hand Command, Option, Control and Shift keys are ordinary keys here (a combination may be
// Command with the right Option key). Function, Help and Caps Lock as modifiers have no X11 mask.
struct HotKeyChord
{
    enum class Kind {
        none,        // no key besides modifiers (or nothing at all): no hot key
        unsupported, // a modifier X11 cannot hold for a grab
        valid,
    };

    Kind kind = Kind::none;
    quint32 keysym = 0;
    quint32 modifiers = 0; // X11 modifier mask
    QString text;          // the combination's symbols ("⌘P"), for messages

    static HotKeyChord fromCombo(const KeyCombo &combo);

    bool isValid() const { return kind == Kind::valid; }
    bool operator==(const HotKeyChord &other) const
    {
        return kind == other.kind && keysym == other.keysym && modifiers == other.modifiers;
    }
};
