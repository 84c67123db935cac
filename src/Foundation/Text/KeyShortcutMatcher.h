#pragma once

#include "Foundation/Keys/KeyCombo.h"
#include "Foundation/Text/EditorCommand.h"

#include <QList>

#include <optional>

// The text editors' key decisions, kept apart from the widgets: which of the owner's two key lists a key
// press matches, and which editing commands stand for which key. A key is its virtual key code; modifiers
// are Qt's, reduced to Command (Ctrl), Option (Alt), Control (Meta) and Shift, and compared exactly.
namespace KeyShortcutMatcher {
using Shortcuts = std::optional<QList<KeyCombo>>;

struct Key
{
    quint32 code = 0;
    Qt::KeyboardModifiers modifiers;
};

enum class List { None, Return, Newline };
struct Match
{
    List list = List::None;
    KeyCombo combo;
};

// The virtual key of a key press; none for keys the table does not know.
std::optional<Key> keyOf(Qt::Key key, Qt::KeyboardModifiers modifiers);
// The command map: the key a command counts as.
std::optional<Key> keyOf(EditorCommand command);

bool matches(const KeyCombo &combo, const Key &key);
// The return list first; the newline list only when no return combination matched.
Match match(const Shortcuts &returnShortcuts, const Shortcuts &newlineShortcuts, const Key &key);
// Whether the list holds plain Return (no modifiers).
bool hasPlainReturn(const Shortcuts &shortcuts);
} // namespace KeyShortcutMatcher
