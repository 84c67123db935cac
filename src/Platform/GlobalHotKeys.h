#pragma once

#include "Foundation/Keys/HotKeyChord.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class GlobalHotKey;

// System-wide hot keys: a registered chord calls its handler when pressed in any program, and its release
// handler (when given) once when the key goes up again, however long it was held and whether or not the
// modifiers went up first. A registration lives as long as the GlobalHotKey handle returned for it. Main
// thread only; a handler may register or release hot keys (its own included) while it runs.
class GlobalHotKeys : public QObject
{
    Q_OBJECT
public:
    enum class Refusal {
        none,
        unsupported, // the chord is not a valid one (see HotKeyChord)
        noKey,       // no key of the keyboard gives the chord's keysym
        taken,       // another program holds the combination
        noDisplay,   // no desktop to register with (offscreen)
    };
    using Handler = std::function<void()>;

    // Registers `chord`; null (and the reason in `refusal`) when the system refuses it. `name` ("quick-ask")
    // is how a desktop that binds the keys itself knows the registration from one run to the next.
    std::unique_ptr<GlobalHotKey> registerHotKey(const HotKeyChord &chord, Handler keyDown,
                                                 Refusal *refusal = nullptr, Handler keyUp = {},
                                                 const QString &name = {});

    // The server time of the key event whose handler runs now (the last one after it); 0 when unknown. A
    // window activated for a hot key passes it on, which focus-stealing prevention needs.
    quint32 eventTime() const { return m_eventTime; }

    // The hot keys views use: the session's own (PlatformBackends), unless a test installed others.
    static GlobalHotKeys &global();
    // Replaces the global hot keys (nullptr puts the session's own back). The caller keeps ownership.
    static void setGlobal(GlobalHotKeys *hotKeys);

Q_SIGNALS:
    // Where the desktop binds the keys: what it made of the registration `name`, in its own words
    // ("Ctrl+Alt+Space"); empty when it bound nothing.
    void bindingReported(const QString &name, const QString &trigger);

protected:
    virtual Refusal grab(int id, const HotKeyChord &chord) = 0;
    virtual void ungrab(int id) = 0;
    // The registration `id` was pressed, or released, at server time `time`.
    void pressed(int id, quint32 time = 0);
    void released(int id, quint32 time = 0);
    // The registration's name ("hot-key-<id>" when it has none).
    QString nameOf(int id) const;

private:
    friend class GlobalHotKey;
    void release(int id);

    struct Handlers
    {
        Handler keyDown;
        Handler keyUp;
    };
    QHash<int, std::shared_ptr<Handlers>> m_handlers;
    QHash<int, QString> m_names;
    int m_nextId = 1;
    quint32 m_eventTime = 0;
};

// One registration; destroying it removes the hot key at once.
class GlobalHotKey
{
public:
    GlobalHotKey(const GlobalHotKey &) = delete;
    GlobalHotKey &operator=(const GlobalHotKey &) = delete;
    ~GlobalHotKey();

    const HotKeyChord &chord() const { return m_chord; }

private:
    friend class GlobalHotKeys;
    GlobalHotKey(GlobalHotKeys *owner, int id, const HotKeyChord &chord);

    QPointer<GlobalHotKeys> m_owner;
    int m_id;
    HotKeyChord m_chord;
};
