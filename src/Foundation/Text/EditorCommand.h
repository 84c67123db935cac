#pragma once

#include <Qt>

#include <optional>

// The editing commands a key press stands for in the text editors, named as the design names them, with
// Qt's modifiers read as the program maps them (Command = Ctrl, Option = Alt, Control = Meta).
enum class EditorCommand {
    insertNewline,
    noop, // Command+Return: bound to nothing
    insertNewlineIgnoringFieldEditor,
    insertLineBreak,
    deleteBackward,
    deleteForward,
    deleteWordBackward,
    deleteToBeginningOfLine,
    moveLeft,
    moveRight,
    moveUp,
    moveDown,
    insertTab,
    insertBacktab,
    cancelOperation,
};

namespace EditorCommands {
// The command a key press stands for; none for typing and for keys bound to no command listed here.
std::optional<EditorCommand> fromKey(Qt::Key key, Qt::KeyboardModifiers modifiers);
} // namespace EditorCommands
