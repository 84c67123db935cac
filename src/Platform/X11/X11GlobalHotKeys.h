#pragma once

#include "Platform/GlobalHotKeys.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>

#include <optional>

// Global hot keys on X11: each chord is grabbed on the root window of Qt's own connection, once for every
// combination of the Num Lock and Caps Lock states, so the lock keys never hide it. A grab is a checked
// request: the server's refusal (another client holds the combination) comes back at once instead of as an
// error in Qt's event queue. Presses arrive through a native event filter; a held key's repeats count once.
// A release is matched by key code alone, as the modifiers may already be up; where the server repeats a
// held key as a release and a press with one timestamp, a release is handed on only once the events
// read with it hold no such press.
class X11GlobalHotKeys : public GlobalHotKeys, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    static X11GlobalHotKeys &shared();
    ~X11GlobalHotKeys() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    Refusal grab(int id, const HotKeyChord &chord) override;
    void ungrab(int id) override;

private:
    X11GlobalHotKeys();

    struct Grab
    {
        quint8 keycode = 0;
        quint16 modifiers = 0;
    };
    // The lock states a grab covers; reads the Num Lock bit again.
    QList<quint16> lockVariants();
    void ungrabAll(const Grab &grab, const QList<quint16> &variants);

    QHash<int, Grab> m_grabs;
    quint16 m_numLock = 0;
    void handOnRelease(quint8 keycode);

    // Keys pressed and not yet released, with the registrations their press matched, so that auto-repeat
    // counts once and the release reaches the same handlers.
    QHash<quint8, QList<int>> m_held;
    struct Release
    {
        quint8 keycode = 0;
        quint32 time = 0;
    };
    Release m_lastRelease;
    // A release waiting for the turn of the event loop after the events read with it.
    std::optional<Release> m_pendingRelease;
    bool m_filterInstalled = false;
};
