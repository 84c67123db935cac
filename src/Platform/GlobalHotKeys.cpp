/*
 * Keeps the handlers and names of registered chords by id, while a subclass does the system work
 * in grab() and ungrab(). The subclass reports key events through pressed() and released(), which
 * look up the handlers by id. Destroying a GlobalHotKey handle leads to release(), which undoes
 * the registration.
 */
#include "Platform/GlobalHotKeys.h"

#include "Platform/PlatformBackends.h"

namespace {
GlobalHotKeys *installed = nullptr;

} // namespace

std::unique_ptr<GlobalHotKey> GlobalHotKeys::registerHotKey(const HotKeyChord &chord, Handler keyDown,
                                                            Refusal *refusal, Handler keyUp, const QString &name)
{
    Refusal outcome = Refusal::unsupported;
    const int id = m_nextId++;
    // Stored before grab() so that a subclass can already call nameOf(id) there; a refusal takes
    // it out again. The id is used up either way.
    m_names.insert(id, name);
    if (chord.isValid())
        outcome = grab(id, chord);
    if (refusal)
        *refusal = outcome;
    if (outcome != Refusal::none) {
        m_names.remove(id);
        return nullptr;
    }
    m_handlers.insert(id, std::make_shared<Handlers>(Handlers{std::move(keyDown), std::move(keyUp)}));
    return std::unique_ptr<GlobalHotKey>(new GlobalHotKey(this, id, chord));
}

GlobalHotKeys &GlobalHotKeys::global()
{
    return installed ? *installed : PlatformBackends::hotKeys();
}

QString GlobalHotKeys::nameOf(int id) const
{
    const QString name = m_names.value(id);
    // An unnamed registration with id 3 gives "hot-key-3".
    return name.isEmpty() ? QStringLiteral("hot-key-%1").arg(id) : name;
}

void GlobalHotKeys::setGlobal(GlobalHotKeys *hotKeys)
{
    installed = hotKeys;
}

void GlobalHotKeys::pressed(int id, quint32 time)
{
    // A copy: the handler may release its own registration.
    const std::shared_ptr<Handlers> handlers = m_handlers.value(id);
    m_eventTime = time;
    if (handlers && handlers->keyDown)
        handlers->keyDown();
}

void GlobalHotKeys::released(int id, quint32 time)
{
    const std::shared_ptr<Handlers> handlers = m_handlers.value(id);
    m_eventTime = time;
    if (handlers && handlers->keyUp)
        handlers->keyUp();
}

void GlobalHotKeys::release(int id)
{
    // ungrab() runs only for an id that was still registered, and before the name is dropped, so
    // nameOf(id) still works inside it.
    if (m_handlers.remove(id))
        ungrab(id);
    m_names.remove(id);
}

GlobalHotKey::GlobalHotKey(GlobalHotKeys *owner, int id, const HotKeyChord &chord)
    : m_owner(owner)
    , m_id(id)
    , m_chord(chord)
{}

GlobalHotKey::~GlobalHotKey()
{
    // The QPointer is null when the owner was destroyed first, and then there is nothing left to
    // release.
    if (m_owner)
        m_owner->release(m_id);
}
