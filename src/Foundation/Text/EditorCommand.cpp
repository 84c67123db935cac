/*
 * Translates a key press into an editing command. Return, Backspace, Delete, Escape and Tab are
 * settled first, with the modifiers choosing among variants; the arrow keys count only when no
 * modifier is held.
 */
#include "Foundation/Text/EditorCommand.h"

std::optional<EditorCommand> EditorCommands::fromKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Keypad Enter carries KeypadModifier, and arrow keys may too; left in, it would fail the
    // no-modifier test below.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const bool command = mods.testFlag(Qt::ControlModifier);
    const bool option = mods.testFlag(Qt::AltModifier);
    const bool control = mods.testFlag(Qt::MetaModifier);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The first match wins, so Ctrl+Alt+Return is noop; Shift is not looked at, so
        // Shift+Return inserts a newline.
        if (command)
            return EditorCommand::noop;
        if (option)
            return EditorCommand::insertNewlineIgnoringFieldEditor;
        if (control)
            return EditorCommand::insertLineBreak;
        return EditorCommand::insertNewline;
    case Qt::Key_Backspace:
        if (command)
            return EditorCommand::deleteToBeginningOfLine;
        if (option)
            return EditorCommand::deleteWordBackward;
        return EditorCommand::deleteBackward;
    case Qt::Key_Delete:
        return EditorCommand::deleteForward;
    case Qt::Key_Escape:
        return EditorCommand::cancelOperation;
    case Qt::Key_Tab:
        return mods.testFlag(Qt::ShiftModifier) ? EditorCommand::insertBacktab : EditorCommand::insertTab;
    case Qt::Key_Backtab:
        return EditorCommand::insertBacktab;
    default:
        break;
    }
    // Shift+Left, for example, gives no command.
    if (mods != Qt::NoModifier)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Left:
        return EditorCommand::moveLeft;
    case Qt::Key_Right:
        return EditorCommand::moveRight;
    case Qt::Key_Up:
        return EditorCommand::moveUp;
    case Qt::Key_Down:
        return EditorCommand::moveDown;
    default:
        return std::nullopt;
    }
}
