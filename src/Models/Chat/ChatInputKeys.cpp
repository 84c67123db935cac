/*
 * Pure functions that turn the input's state into key sets and a pressed key into an action;
 * nothing is stored. returnShortcuts and newlineShortcuts read the same setting from opposite
 * sides, and actionFor interprets what was handed over.
 */
#include "Models/Chat/ChatInputKeys.h"

namespace {
KeyCombo combo(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return KeyCombo::fromQt(QKeyCombination(modifiers, key));
}

// Command, Shift, Control or Option with Return (Command is Qt's Control, Control is Qt's Meta).
QList<KeyCombo> modifiedReturns()
{
    return {combo(Qt::Key_Return, Qt::ControlModifier), combo(Qt::Key_Return, Qt::ShiftModifier),
            combo(Qt::Key_Return, Qt::MetaModifier), combo(Qt::Key_Return, Qt::AltModifier)};
}
} // namespace

namespace ChatInputKeys {
KeyShortcutMatcher::Shortcuts returnShortcuts(bool listShown, bool draftEmpty, bool sendWithModifier)
{
    if (listShown)
        return QList<KeyCombo>{combo(Qt::Key_Return), combo(Qt::Key_Up),    combo(Qt::Key_Down),
                               combo(Qt::Key_Left),   combo(Qt::Key_Right), combo(Qt::Key_Escape)};
    // The setting is not asked for an empty draft: plain Return is handed over in both modes, and
    // Backspace joins it so that a chosen prompt can be removed.
    if (draftEmpty)
        return QList<KeyCombo>{combo(Qt::Key_Backspace), combo(Qt::Key_Return)};
    if (!sendWithModifier)
        return QList<KeyCombo>{combo(Qt::Key_Return)};
    return modifiedReturns();
}

KeyShortcutMatcher::Shortcuts newlineShortcuts(bool listShown, bool sendWithModifier)
{
    // While a list is shown plain Return belongs to the list, so only modified Returns break the
    // line.
    if (!listShown && sendWithModifier)
        return QList<KeyCombo>{combo(Qt::Key_Return)};
    return modifiedReturns();
}

Action actionFor(const KeyCombo &key, bool hasPrompt, bool editorEmpty, bool sendRefused)
{
    if (key == combo(Qt::Key_Backspace))
        return hasPrompt && editorEmpty ? Action::removePrompt : Action::none;
    if (key == combo(Qt::Key_Escape))
        return Action::closeList;
    // Arrows and Return from an open list also come out as send; ChatSendAction::sendDraft stops
    // them when its draft says a list is shown.
    return sendRefused ? Action::none : Action::send;
}
} // namespace ChatInputKeys
