/*
 * Holds the fixed key table and the lookups that search it by code, Qt key, modifier or keysym,
 * along with the two translations of a modifier row into a Qt flag and an X11 mask bit. Each
 * lookup walks the rows from the top and returns a copy of the first match, so row order is part
 * of the behaviour. The left-hand modifier rows must stay ahead of their right-hand twins, since
 * both carry the same Qt key and modifier and the first one decides which code gets stored.
 */
#include "Foundation/Keys/VirtualKeyTable.h"
#include "Foundation/Keys/VirtualKeyTableKeysym.h"

#include <array>

namespace {
using M = VirtualKey::Modifier;

// X11 modifier masks (X.h): ShiftMask, ControlMask, Mod1Mask (Alt), Mod4Mask (Super).
constexpr quint32 kShiftMask = 1u << 0;
constexpr quint32 kControlMask = 1u << 2;
// X itself gives the numbered Mod bits no fixed meaning; Alt on Mod1 and Super on Mod4 is the
// usual layout, and the hot key masks rely on it.
constexpr quint32 kAltMask = 1u << 3;
constexpr quint32 kSuperMask = 1u << 6;

// clang-format off
constexpr std::array kKeys = {
    VirtualKey{0x00, "A", Qt::Key_A, 0x61, M::None}, VirtualKey{0x01, "S", Qt::Key_S, 0x73, M::None},
    VirtualKey{0x02, "D", Qt::Key_D, 0x64, M::None}, VirtualKey{0x03, "F", Qt::Key_F, 0x66, M::None},
    VirtualKey{0x04, "H", Qt::Key_H, 0x68, M::None}, VirtualKey{0x05, "G", Qt::Key_G, 0x67, M::None},
    VirtualKey{0x06, "Z", Qt::Key_Z, 0x7a, M::None}, VirtualKey{0x07, "X", Qt::Key_X, 0x78, M::None},
    VirtualKey{0x08, "C", Qt::Key_C, 0x63, M::None}, VirtualKey{0x09, "V", Qt::Key_V, 0x76, M::None},
    VirtualKey{0x0B, "B", Qt::Key_B, 0x62, M::None}, VirtualKey{0x0C, "Q", Qt::Key_Q, 0x71, M::None},
    VirtualKey{0x0D, "W", Qt::Key_W, 0x77, M::None}, VirtualKey{0x0E, "E", Qt::Key_E, 0x65, M::None},
    VirtualKey{0x0F, "R", Qt::Key_R, 0x72, M::None}, VirtualKey{0x10, "Y", Qt::Key_Y, 0x79, M::None},
    VirtualKey{0x11, "T", Qt::Key_T, 0x74, M::None}, VirtualKey{0x12, "1", Qt::Key_1, 0x31, M::None},
    VirtualKey{0x13, "2", Qt::Key_2, 0x32, M::None}, VirtualKey{0x14, "3", Qt::Key_3, 0x33, M::None},
    VirtualKey{0x15, "4", Qt::Key_4, 0x34, M::None}, VirtualKey{0x16, "6", Qt::Key_6, 0x36, M::None},
    VirtualKey{0x17, "5", Qt::Key_5, 0x35, M::None}, VirtualKey{0x18, "=", Qt::Key_Equal, 0x3d, M::None},
    VirtualKey{0x19, "9", Qt::Key_9, 0x39, M::None}, VirtualKey{0x1A, "7", Qt::Key_7, 0x37, M::None},
    VirtualKey{0x1B, "-", Qt::Key_Minus, 0x2d, M::None}, VirtualKey{0x1C, "8", Qt::Key_8, 0x38, M::None},
    VirtualKey{0x1D, "0", Qt::Key_0, 0x30, M::None}, VirtualKey{0x1E, "]", Qt::Key_BracketRight, 0x5d, M::None},
    VirtualKey{0x1F, "O", Qt::Key_O, 0x6f, M::None}, VirtualKey{0x20, "U", Qt::Key_U, 0x75, M::None},
    VirtualKey{0x21, "[", Qt::Key_BracketLeft, 0x5b, M::None}, VirtualKey{0x22, "I", Qt::Key_I, 0x69, M::None},
    VirtualKey{0x23, "P", Qt::Key_P, 0x70, M::None}, VirtualKey{0x24, "Enter", Qt::Key_Return, 0xff0d, M::None},
    VirtualKey{0x25, "L", Qt::Key_L, 0x6c, M::None}, VirtualKey{0x26, "J", Qt::Key_J, 0x6a, M::None},
    VirtualKey{0x27, "'", Qt::Key_Apostrophe, 0x27, M::None}, VirtualKey{0x28, "K", Qt::Key_K, 0x6b, M::None},
    VirtualKey{0x29, ";", Qt::Key_Semicolon, 0x3b, M::None}, VirtualKey{0x2A, "\\", Qt::Key_Backslash, 0x5c, M::None},
    VirtualKey{0x2B, ",", Qt::Key_Comma, 0x2c, M::None}, VirtualKey{0x2C, "/", Qt::Key_Slash, 0x2f, M::None},
    VirtualKey{0x2D, "N", Qt::Key_N, 0x6e, M::None}, VirtualKey{0x2E, "M", Qt::Key_M, 0x6d, M::None},
    VirtualKey{0x2F, ".", Qt::Key_Period, 0x2e, M::None}, VirtualKey{0x30, "Tab", Qt::Key_Tab, 0xff09, M::None},
    VirtualKey{0x31, "Space", Qt::Key_Space, 0x20, M::None}, VirtualKey{0x32, "`", Qt::Key_QuoteLeft, 0x60, M::None},
    VirtualKey{0x33, "Backspace", Qt::Key_Backspace, 0xff08, M::None}, VirtualKey{0x35, "Esc", Qt::Key_Escape, 0xff1b, M::None},
    VirtualKey{0x37, "Super", Qt::Key_Control, 0xffeb, M::Command}, VirtualKey{0x36, "Super", Qt::Key_Control, 0xffec, M::Command},
    VirtualKey{0x38, "Shift", Qt::Key_Shift, 0xffe1, M::Shift}, VirtualKey{0x39, "Caps Lock", Qt::Key_CapsLock, 0xffe5, M::CapsLock},
    VirtualKey{0x3A, "Alt", Qt::Key_Alt, 0xffe9, M::Option}, VirtualKey{0x3B, "Ctrl", Qt::Key_Meta, 0xffe3, M::Control},
    VirtualKey{0x3C, "Shift", Qt::Key_Shift, 0xffe2, M::Shift}, VirtualKey{0x3D, "Alt", Qt::Key_Alt, 0xffea, M::Option},
    VirtualKey{0x3E, "Ctrl", Qt::Key_Meta, 0xffe4, M::Control}, VirtualKey{0x3F, "Fn", Qt::Key_unknown, 0, M::Function},
    VirtualKey{0x60, "F5", Qt::Key_F5, 0xffc2, M::None}, VirtualKey{0x61, "F6", Qt::Key_F6, 0xffc3, M::None},
    VirtualKey{0x62, "F7", Qt::Key_F7, 0xffc4, M::None}, VirtualKey{0x63, "F3", Qt::Key_F3, 0xffc0, M::None},
    VirtualKey{0x64, "F8", Qt::Key_F8, 0xffc5, M::None}, VirtualKey{0x65, "F9", Qt::Key_F9, 0xffc6, M::None},
    VirtualKey{0x67, "F11", Qt::Key_F11, 0xffc8, M::None}, VirtualKey{0x6D, "F10", Qt::Key_F10, 0xffc7, M::None},
    VirtualKey{0x6F, "F12", Qt::Key_F12, 0xffc9, M::None}, VirtualKey{0x73, "Home", Qt::Key_Home, 0xff50, M::None},
    VirtualKey{0x74, "Page Up", Qt::Key_PageUp, 0xff55, M::None}, VirtualKey{0x75, "Delete", Qt::Key_Delete, 0xffff, M::None},
    VirtualKey{0x76, "F4", Qt::Key_F4, 0xffc1, M::None}, VirtualKey{0x77, "End", Qt::Key_End, 0xff57, M::None},
    VirtualKey{0x78, "F2", Qt::Key_F2, 0xffbf, M::None}, VirtualKey{0x79, "Page Down", Qt::Key_PageDown, 0xff56, M::None},
    VirtualKey{0x7A, "F1", Qt::Key_F1, 0xffbe, M::None}, VirtualKey{0x7B, "Left", Qt::Key_Left, 0xff51, M::None},
    VirtualKey{0x7C, "Right", Qt::Key_Right, 0xff53, M::None}, VirtualKey{0x7D, "Down", Qt::Key_Down, 0xff54, M::None},
    VirtualKey{0x7E, "Up", Qt::Key_Up, 0xff52, M::None}, VirtualKey{0x47, "Clear", Qt::Key_Clear, 0xff0b, M::None},
    VirtualKey{0x72, "Help", Qt::Key_Help, 0xff6a, M::Help},
};
// clang-format on
} // namespace

// Depends on the modifier field alone, so left and right keys give the same flag. It must agree
// with the pairs in KeyCombo::fromQt, or a recorded shortcut would come back from qtCombination as
// a different one.
Qt::KeyboardModifier VirtualKey::qtModifier() const
{
    switch (modifier) {
    // The table's Qt key for Command is Key_Control, which matches this flag; Control likewise
    // pairs Key_Meta with MetaModifier.
    case M::Command:
        return Qt::ControlModifier;
    case M::Shift:
        return Qt::ShiftModifier;
    case M::Option:
        return Qt::AltModifier;
    case M::Control:
        return Qt::MetaModifier;
    // Qt has no keyboard modifier flag for these three, so they vanish from an in-program
    // shortcut.
    case M::Function:
    case M::CapsLock:
    case M::Help:
    case M::None:
        break;
    }
    return Qt::NoModifier;
}

// Differs from qtModifier in two cases: Command is Super here and Control is the real Ctrl.
// Command with Shift, for example, combines to 64 | 1 = 65.
quint32 VirtualKey::x11ModifierMask() const
{
    switch (modifier) {
    case M::Command:
        return kSuperMask;
    case M::Shift:
        return kShiftMask;
    case M::Option:
        return kAltMask;
    case M::Control:
        return kControlMask;
    // A modifier row that yields 0 is how HotKeyChord::fromCombo recognises a combination that
    // cannot be grabbed and marks it unsupported. Giving one of these a bit would turn such chords
    // valid.
    case M::Function:
    case M::CapsLock:
    case M::Help:
    case M::None:
        break;
    }
    return 0;
}

// Codes are unique in the table, so row order plays no part here. 0x23 gives the P row, while 0x0A
// has no row and gives none, which makes KeyCombo::fromCodes drop it.
std::optional<VirtualKey> VirtualKeyTable::byCode(quint32 code)
{
    for (const VirtualKey &key : kKeys) {
        if (key.code == code)
            return key;
    }
    return std::nullopt;
}

// Modifier keys are found too, as their left-hand rows: Key_Control gives 0x37, not 0x36. Callers
// that want only ordinary keys have to test the row's modifier, as KeyCombo::fromQt does.
std::optional<VirtualKey> VirtualKeyTable::byQtKey(Qt::Key qtKey)
{
    // The Fn row carries Key_unknown as its Qt key, so without this test every unrecognised key
    // would be taken for Fn.
    if (qtKey == Qt::Key_unknown)
        return std::nullopt;
    for (const VirtualKey &key : kKeys) {
        if (key.qtKey == qtKey)
            return key;
    }
    return std::nullopt;
}

// Meant for real modifiers: None would match the first ordinary row, which is A. KeyCombo uses the
// result both as the stored key for a Qt flag and as the source of the modifier's display name.
std::optional<VirtualKey> VirtualKeyTable::byModifier(VirtualKey::Modifier modifier)
{
    for (const VirtualKey &key : kKeys) {
        if (key.modifier == modifier)
            return key;
    }
    return std::nullopt;
}

// Rewrites the keysyms that stand for a key already in the table, then searches for the result.
// Left and right modifiers have distinct keysyms, so unlike byQtKey this lookup can return a
// right-hand row, such as 0xffec for code 0x36.
std::optional<VirtualKey> VirtualKeyTable::byKeysym(quint32 keysym)
{
    // The table lists letters by their lowercase keysym, so 0x50 (P) becomes 0x70 (p). Adding 2
    // below keeps the side: 0xffe7 becomes 0xffe9, left Alt, and 0xffe8 becomes 0xffea, right Alt.
    if (keysym >= 0x41 && keysym <= 0x5a) // XK_A..XK_Z: a letter typed with Shift
        keysym += 0x20;
    else if (keysym == 0xfe20) // ISO_Left_Tab
        keysym = 0xff09;
    else if (keysym == 0xffe7 || keysym == 0xffe8) // Meta_L/R, which some layouts put on Alt
        keysym = keysym + 2;
    // 0 means that the event carried no keysym, yet it is also what the Fn row holds; searching
    // for it would report Fn.
    if (keysym == 0)
        return std::nullopt;
    for (const VirtualKey &key : kKeys) {
        if (key.keysym == keysym)
            return key;
    }
    return std::nullopt;
}
