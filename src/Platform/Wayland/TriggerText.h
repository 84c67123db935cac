#pragma once

#include "Foundation/Keys/HotKeyChord.h"

#include <QString>

// A chord written as the desktops' own settings write it, for handing it to them.
namespace TriggerText {

// "CTRL+ALT+space": the form of the shortcuts portal's preferred triggers.
QString portal(const HotKeyChord &chord);
// "<Control><Alt>space": GNOME's key bindings.
QString gnome(const HotKeyChord &chord);

} // namespace TriggerText
