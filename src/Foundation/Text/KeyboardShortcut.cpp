/*
 * Keeps a few fixed key combinations and turns a shortcut's key into an entry of the virtual key
 * table. The translation goes in two steps: a short list maps the Qt key to a key code, and
 * VirtualKeyTable then supplies the entry for that code.
 */
#include "Foundation/Text/KeyboardShortcut.h"

#include <array>
#include <utility>

QKeyCombination KeyboardShortcut::returnKey()
{
    return QKeyCombination(Qt::Key_Return);
}

QKeyCombination KeyboardShortcut::escapeKey()
{
    return QKeyCombination(Qt::Key_Escape);
}

QKeyCombination KeyboardShortcut::optionSpace()
{
    return QKeyCombination(Qt::AltModifier, Qt::Key_Space);
}

std::optional<VirtualKey> KeyboardShortcut::hotKeyKey(QKeyCombination shortcut)
{
    // Checked in this order; the first equal key decides.
    static constexpr std::array<std::pair<Qt::Key, quint32>, 15> kSpecialKeys{{
        {Qt::Key_Up, 0x7E},
        {Qt::Key_Down, 0x7D},
        {Qt::Key_Left, 0x7B},
        {Qt::Key_Right, 0x7C},
        {Qt::Key_Escape, 0x35},
        {Qt::Key_Backspace, 0x33},
        {Qt::Key_Delete, 0x75},
        {Qt::Key_Home, 0x73},
        {Qt::Key_End, 0x77},
        {Qt::Key_PageUp, 0x74},
        {Qt::Key_PageDown, 0x79},
        {Qt::Key_Clear, 0x47},
        {Qt::Key_Tab, 0x30},
        {Qt::Key_Space, 0x31},
        {Qt::Key_Return, 0x24},
    }};
    for (const auto &[key, code] : kSpecialKeys) {
        // Only the key part is compared, so Option+Space and plain Space both lead to code 0x31.
        if (key == shortcut.key())
            return VirtualKeyTable::byCode(code);
    }
    // Letters, digits and the keypad's Key_Enter are not in the list and end here.
    return std::nullopt;
}
