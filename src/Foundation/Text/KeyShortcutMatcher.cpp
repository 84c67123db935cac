/*
 * Decides whether a pressed key equals one of the configured combinations. A Qt key or an editor
 * command is first turned into a Key, a virtual key code with modifiers; a combination matches
 * when its main key has that code and its modifiers are the same set.
 */
#include "Foundation/Text/KeyShortcutMatcher.h"

namespace KeyShortcutMatcher {

namespace {
// Other flags, such as KeypadModifier, are masked out so that they cannot spoil the equality test.
constexpr Qt::KeyboardModifiers kCompared =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier;
constexpr quint32 kReturn = 36;
constexpr quint32 kDelete = 51;

// The combination's non-modifier key; none when it has none.
std::optional<VirtualKey> mainKey(const KeyCombo &combo)
{
    std::optional<VirtualKey> main;
    for (const VirtualKey &key : combo.keys()) {
        // With several non-modifier keys the last one counts.
        if (key.modifier == VirtualKey::Modifier::None)
            main = key;
    }
    return main;
}

Qt::KeyboardModifiers modifiersOf(const KeyCombo &combo)
{
    Qt::KeyboardModifiers mods;
    for (const VirtualKey &key : combo.keys())
        mods |= key.qtModifier();
    return mods;
}
} // namespace

std::optional<Key> keyOf(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Shift+Tab arrives as Backtab.
    const auto virtualKey = VirtualKeyTable::byQtKey(key == Qt::Key_Backtab ? Qt::Key_Tab : key);
    if (!virtualKey)
        return std::nullopt;
    // Shift stays in the modifiers, so Shift+Tab still differs from Tab.
    return Key{virtualKey->code, modifiers & kCompared};
}

// For the Return commands this reverses EditorCommands::fromKey(): noop, which came from
// Ctrl+Return, becomes kReturn with Control again.
std::optional<Key> keyOf(EditorCommand command)
{
    switch (command) {
    case EditorCommand::insertNewline:
        return Key{kReturn, Qt::NoModifier};
    case EditorCommand::noop:
        return Key{kReturn, Qt::ControlModifier};
    case EditorCommand::insertNewlineIgnoringFieldEditor:
        return Key{kReturn, Qt::AltModifier};
    case EditorCommand::insertLineBreak:
        return Key{kReturn, Qt::MetaModifier};
    case EditorCommand::deleteBackward:
        return Key{kDelete, Qt::NoModifier};
    case EditorCommand::moveRight:
        return Key{124, Qt::NoModifier};
    case EditorCommand::moveLeft:
        return Key{123, Qt::NoModifier};
    case EditorCommand::moveUp:
        return Key{126, Qt::NoModifier};
    case EditorCommand::moveDown:
        return Key{125, Qt::NoModifier};
    case EditorCommand::deleteToBeginningOfLine:
        return Key{kDelete, Qt::ControlModifier};
    default:
        return std::nullopt;
    }
}

bool matches(const KeyCombo &combo, const Key &key)
{
    const auto main = mainKey(combo);
    // Modifiers must be equal, not merely included: Ctrl+Return does not match Ctrl+Shift+Return.
    // A combination of modifiers alone has no main key and never matches.
    return main && main->code == key.code && modifiersOf(combo) == (key.modifiers & kCompared);
}

Match match(const Shortcuts &returnShortcuts, const Shortcuts &newlineShortcuts, const Key &key)
{
    // The order matters: a combination present in both lists is reported as Return.
    for (const Shortcuts *list : {&returnShortcuts, &newlineShortcuts}) {
        if (!*list)
            continue;
        for (const KeyCombo &combo : **list) {
            if (matches(combo, key))
                return {list == &returnShortcuts ? List::Return : List::Newline, combo};
        }
    }
    return {};
}

bool hasPlainReturn(const Shortcuts &shortcuts)
{
    // An unset list gives false, and Ctrl+Return does not count as plain.
    return shortcuts && std::any_of(shortcuts->cbegin(), shortcuts->cend(), [](const KeyCombo &combo) {
               return matches(combo, Key{kReturn, Qt::NoModifier});
           });
}

} // namespace KeyShortcutMatcher
