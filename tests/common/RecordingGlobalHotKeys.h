#pragma once

#include "Platform/GlobalHotKeys.h"

#include <QList>
#include <QMap>

// Global hot keys driven by the test: every grab and release is recorded, chords listed in `refuse` are
// refused as held by another program, and press() and release() act as the user pressing and releasing a
// chord. Install it with
// GlobalHotKeys::setGlobal() (ScopedGlobalHotKeys) in place of the X11 ones.
class RecordingGlobalHotKeys : public GlobalHotKeys
{
public:
    // The chords registered now, in the order they were grabbed.
    QList<HotKeyChord> held() const { return m_held.values(); }
    // Presses `chord` as the user would; false when nothing holds it.
    bool press(const HotKeyChord &chord)
    {
        bool found = false;
        for (auto it = m_held.cbegin(); it != m_held.cend(); ++it) {
            if (it.value() == chord) {
                found = true;
                pressed(it.key());
            }
        }
        return found;
    }

    // Releases `chord` as the user would (after a press); false when nothing holds it.
    bool release(const HotKeyChord &chord)
    {
        bool found = false;
        for (auto it = m_held.cbegin(); it != m_held.cend(); ++it) {
            if (it.value() == chord) {
                found = true;
                released(it.key());
            }
        }
        return found;
    }
    // A press and its release.
    bool tap(const HotKeyChord &chord) { return press(chord) && release(chord); }

    QList<HotKeyChord> grabs;
    QList<HotKeyChord> releases;
    QList<HotKeyChord> refuse;

protected:
    Refusal grab(int id, const HotKeyChord &chord) override
    {
        grabs.append(chord);
        if (refuse.contains(chord))
            return Refusal::taken;
        m_held.insert(id, chord);
        return Refusal::none;
    }
    void ungrab(int id) override { releases.append(m_held.take(id)); }

private:
    QMap<int, HotKeyChord> m_held;
};

// Installs recording hot keys as the global ones for the lifetime of the object.
class ScopedGlobalHotKeys
{
public:
    ScopedGlobalHotKeys() { GlobalHotKeys::setGlobal(&hotKeys); }
    ~ScopedGlobalHotKeys() { GlobalHotKeys::setGlobal(nullptr); }
    RecordingGlobalHotKeys hotKeys;
};
