#include "Platform/X11/X11GlobalHotKeys.h"

#include "Platform/X11/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcHotKeys, "orbel.platform.hotkeys")

namespace {
constexpr quint32 kNumLockKeysym = 0xff7f;
// The modifier bits a hot key may hold (Shift, Control, Mod1..Mod5); Lock is never one of them.
constexpr quint16 kModifierBits = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                                  XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

bool onX11()
{
    return qGuiApp && X11Connection::connection();
}

// The keycodes giving each keysym, read from the server's current keyboard mapping.
QList<quint8> keycodesOf(xcb_connection_t *c, quint32 keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const quint8 first = setup->min_keycode;
    const quint8 count = quint8(setup->max_keycode - setup->min_keycode + 1);
    X11Connection::Reply<xcb_get_keyboard_mapping_reply_t> reply(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr));
    QList<quint8> codes;
    if (!reply)
        return codes;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perCode = reply->keysyms_per_keycode;
    for (int i = 0; i < count; ++i) {
        for (int level = 0; level < perCode; ++level) {
            if (syms[i * perCode + level] == keysym) {
                codes.append(quint8(first + i));
                break;
            }
        }
    }
    return codes;
}

// The modifier bit the server gives Num Lock (Mod2 on most keyboards), or 0.
quint16 numLockMask(xcb_connection_t *c)
{
    const QList<quint8> numLock = keycodesOf(c, kNumLockKeysym);
    X11Connection::Reply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!reply || numLock.isEmpty())
        return 0;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (numLock.contains(codes[modifier * perModifier + i]))
                return quint16(1u << modifier);
        }
    }
    return 0;
}
} // namespace

X11GlobalHotKeys &X11GlobalHotKeys::shared()
{
    static X11GlobalHotKeys *instance = [] {
        auto *made = new X11GlobalHotKeys;
        // The filter goes with the application (the server drops the grabs with the connection); the object
        // stays for late releases.
        qAddPostRoutine([] {
            X11GlobalHotKeys &hotKeys = X11GlobalHotKeys::shared();
            hotKeys.m_grabs.clear();
            if (hotKeys.m_filterInstalled && QCoreApplication::instance())
                QCoreApplication::instance()->removeNativeEventFilter(&hotKeys);
            hotKeys.m_filterInstalled = false;
        });
        return made;
    }();
    return *instance;
}

X11GlobalHotKeys::X11GlobalHotKeys() = default;

X11GlobalHotKeys::~X11GlobalHotKeys()
{
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

QList<quint16> X11GlobalHotKeys::lockVariants()
{
    m_numLock = numLockMask(X11Connection::connection());
    QList<quint16> variants{0, XCB_MOD_MASK_LOCK};
    if (m_numLock) {
        variants.append(m_numLock);
        variants.append(quint16(m_numLock | XCB_MOD_MASK_LOCK));
    }
    return variants;
}

GlobalHotKeys::Refusal X11GlobalHotKeys::grab(int id, const HotKeyChord &chord)
{
    if (!onX11())
        return Refusal::noDisplay;
    xcb_connection_t *c = X11Connection::connection();
    const QList<quint8> keycodes = keycodesOf(c, chord.keysym);
    if (keycodes.isEmpty()) {
        qCWarning(lcHotKeys) << "no key gives the hot key" << chord.text;
        return Refusal::noKey;
    }
    const Grab wanted{keycodes.first(), quint16(chord.modifiers & kModifierBits)};
    const QList<quint16> variants = lockVariants();
    QList<quint16> done;
    for (quint16 variant : variants) {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(c, 1, X11Connection::rootWindow(), quint16(wanted.modifiers | variant),
                                 wanted.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        X11Connection::Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
        if (error) {
            // Another client holds the combination: none of it stays grabbed by us.
            ungrabAll(wanted, done);
            qCWarning(lcHotKeys) << "the hot key" << chord.text << "is held by another program (X error"
                                 << error->error_code << ")";
            return Refusal::taken;
        }
        done.append(variant);
    }
    m_grabs.insert(id, wanted);
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    return Refusal::none;
}

void X11GlobalHotKeys::ungrab(int id)
{
    const auto found = m_grabs.constFind(id);
    if (found == m_grabs.cend())
        return;
    const Grab grab = found.value();
    m_grabs.erase(found);
    // Another registration of the same combination keeps the grab.
    for (const Grab &other : std::as_const(m_grabs)) {
        if (other.keycode == grab.keycode && other.modifiers == grab.modifiers)
            return;
    }
    if (onX11())
        ungrabAll(grab, lockVariants());
}

void X11GlobalHotKeys::ungrabAll(const Grab &grab, const QList<quint16> &variants)
{
    xcb_connection_t *c = X11Connection::connection();
    if (!c)
        return;
    for (quint16 variant : variants)
        xcb_ungrab_key(c, grab.keycode, X11Connection::rootWindow(), quint16(grab.modifiers | variant));
    xcb_flush(c);
}

bool X11GlobalHotKeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || m_grabs.isEmpty())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
    // The modifiers may go up before the key: a release ends the press whatever is still held. Without
    // detectable auto-repeat a held key repeats as a release and a press with one timestamp.
    if (type == XCB_KEY_RELEASE) {
        m_lastRelease = {key->detail, key->time};
        if (!m_held.contains(key->detail))
            return false;
        // A repeat's press follows in the same read: decide once the event loop has handled it.
        m_pendingRelease = m_lastRelease;
        QTimer::singleShot(0, this, [this, code = key->detail] { handOnRelease(code); });
        return true;
    }
    const bool repeat = m_lastRelease.keycode == key->detail && m_lastRelease.time == key->time;
    if (m_pendingRelease && m_pendingRelease->keycode == key->detail) {
        if (repeat)
            m_pendingRelease.reset();
        else
            handOnRelease(key->detail); // a new press: the last one ended first
    }
    const quint16 held = quint16(key->state & kModifierBits & ~m_numLock);
    QList<int> matches;
    for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
        if (it->keycode == key->detail && it->modifiers == held)
            matches.append(it.key());
    }
    if (m_held.contains(key->detail))
        return true;
    if (matches.isEmpty())
        return false;
    if (repeat)
        return true;
    m_held.insert(key->detail, matches);
    for (int id : std::as_const(matches))
        pressed(id, key->time);
    return true;
}

void X11GlobalHotKeys::handOnRelease(quint8 keycode)
{
    if (!m_pendingRelease || m_pendingRelease->keycode != keycode)
        return;
    const quint32 time = m_pendingRelease->time;
    m_pendingRelease.reset();
    const QList<int> ids = m_held.take(keycode);
    for (int id : ids) {
        if (m_grabs.contains(id))
            released(id, time);
    }
}
