#pragma once

#include "Foundation/Keys/VirtualKeyTable.h"

#include <QKeyCombination>
#include <QList>
#include <QVariant>

#include <optional>

// A key combination as the program keeps it: the keys in order (modifiers included), each one a row of
// VirtualKeyTable. The same type serves the shortcut editors, the global hot keys and the settings, where
// it is stored as the array of the keys' virtual key codes.
class KeyCombo
{
public:
    KeyCombo() = default;
    explicit KeyCombo(const QList<VirtualKey> &keys);

    // Codes that name no key are dropped.
    static KeyCombo fromCodes(const QList<quint32> &codes);
    // A stored value: none unless it is a list of unsigned 32-bit numbers.
    static std::optional<KeyCombo> fromStored(const QVariant &stored);
    // An in-program key press (modifiers first, in the order Command, Shift, Option, Control).
    static KeyCombo fromQt(QKeyCombination combination);

    QVariant toStored() const;
    QList<quint32> codes() const;
    const QList<VirtualKey> &keys() const { return m_keys; }
    bool isEmpty() const { return m_keys.isEmpty(); }

    // Where a combination acts: Command is Super for a global hot key and Ctrl inside the program, Control
    // the other way round (see VirtualKeyTable).
    enum class Scope { hotKey, inProgram };

    // The combination as a Linux key chord: modifiers first, as Ctrl, Alt, Shift, Super, then the other keys
    // in order, joined by "+" ("Ctrl+Alt+Space", "Shift+Enter"). The one text of a chord wherever one is
    // shown; none for an empty combination.
    std::optional<QString> displayText(Scope scope = Scope::hotKey) const;

    // In-program shortcut: modifiers and the last non-modifier key.
    QKeyCombination qtCombination() const;
    // Global hot key: the X11 keysym of the non-modifier key and the modifier mask.
    quint32 x11Keysym() const;
    quint32 x11Modifiers() const;

    bool operator==(const KeyCombo &other) const { return codes() == other.codes(); }

private:
    QList<VirtualKey> m_keys;
};
