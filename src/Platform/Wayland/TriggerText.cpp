#include "Platform/Wayland/TriggerText.h"

#include <X11/X.h>
#include <X11/Xlib.h>

namespace TriggerText {
namespace {
struct Modifier
{
    quint32 mask;
    const char *portal;
    const char *gnome;
};
constexpr Modifier kModifiers[] = {
    {ControlMask, "CTRL", "<Control>"},
    {Mod1Mask, "ALT", "<Alt>"},
    {ShiftMask, "SHIFT", "<Shift>"},
    {Mod4Mask, "LOGO", "<Super>"},
};

// The keysym's name (a table lookup of libX11; no server is asked).
QString keyName(quint32 keysym)
{
    const char *name = XKeysymToString(KeySym(keysym));
    return name ? QString::fromLatin1(name) : QString();
}
} // namespace

QString portal(const HotKeyChord &chord)
{
    if (!chord.isValid())
        return {};
    QString text;
    for (const Modifier &modifier : kModifiers) {
        if (chord.modifiers & modifier.mask)
            text += QLatin1String(modifier.portal) + QLatin1Char('+');
    }
    return text + keyName(chord.keysym);
}

QString gnome(const HotKeyChord &chord)
{
    if (!chord.isValid())
        return {};
    QString text;
    for (const Modifier &modifier : kModifiers) {
        if (chord.modifiers & modifier.mask)
            text += QLatin1String(modifier.gnome);
    }
    return text + keyName(chord.keysym);
}

} // namespace TriggerText
