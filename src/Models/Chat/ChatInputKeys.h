#pragma once

#include "Foundation/Text/KeyShortcutMatcher.h"

// The chat input's key decisions: which combinations its editor hands to it and which break the line,
// following the send-key setting ("SendMsgShortcutsKeyCommand": false sends with Return, true with Command,
// Shift, Control or Option and Return), whether the draft is empty and whether a list is shown over the
// input; and what a handed combination does.
namespace ChatInputKeys {
enum class Action { none, removePrompt, closeList, send };

KeyShortcutMatcher::Shortcuts returnShortcuts(bool listShown, bool draftEmpty, bool sendWithModifier);
KeyShortcutMatcher::Shortcuts newlineShortcuts(bool listShown, bool sendWithModifier);

// Delete removes a chosen prompt from an empty input and never sends; Esc (handed only while a list is
// shown) closes the list; every other combination sends when sending is not refused.
Action actionFor(const KeyCombo &combo, bool hasPrompt, bool editorEmpty, bool sendRefused);
} // namespace ChatInputKeys
