/*
 * Keeps the wanted chords in m_chords and brings the portal in line with them by asynchronous
 * D-Bus calls. A change queues one bind, which creates the session if there is none and otherwise
 * sends the whole set of shortcuts. Each answer, refusal or timeout goes through settle, so that a
 * request is concluded once, and then on to reportAll, which emits what changed. The flags
 * m_creating and m_binding keep a second call of the same kind from starting while one is out.
 */
#include "Platform/Wayland/PortalGlobalHotKeys.h"

#include "Platform/Wayland/PortalRequest.h"
#include "Platform/Wayland/TriggerText.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPortalKeys, "orbel.platform.portalkeys")

namespace {
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// One element of the portal's shortcut list, on the bus a structure of a string and a map
// (sa{sv}); the operators below must keep this order of fields.
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;
} // namespace

Q_DECLARE_METATYPE(PortalShortcut)
Q_DECLARE_METATYPE(PortalShortcuts)

namespace {
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// What the desktop's settings list the shortcut as.
QString description(const QString &name)
{
    if (name == QLatin1String("quick-ask"))
        return QCoreApplication::translate("PortalGlobalHotKeys", "Show or hide the quick-ask panel");
    if (name == QLatin1String("side-bar"))
        return QCoreApplication::translate("PortalGlobalHotKeys", "Show or hide the side bar");
    return name;
}

// name → trigger description, from the portal's list of shortcuts.
QHash<QString, QString> triggersOf(const QVariant &list)
{
    QHash<QString, QString> triggers;
    PortalShortcuts shortcuts;
    // Qt hands over a nested D-Bus type it has not unpacked as a QDBusArgument; a list that is
    // already converted is taken as it is.
    if (list.canConvert<QDBusArgument>())
        list.value<QDBusArgument>() >> shortcuts;
    else
        shortcuts = list.value<PortalShortcuts>();
    // A shortcut without a trigger description gets an empty text, which is reported as bound to
    // nothing.
    for (const PortalShortcut &shortcut : std::as_const(shortcuts))
        triggers.insert(shortcut.id, shortcut.properties.value(QStringLiteral("trigger_description")).toString());
    return triggers;
}
} // namespace

PortalGlobalHotKeys::PortalGlobalHotKeys(const QDBusConnection &bus, int answerLimitMs, QObject *parent)
    : m_bus(bus)
    , m_answerLimitMs(answerLimitMs)
{
    setParent(parent);
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
    // The slot below is found by its types' names, known only once registered.
    qRegisterMetaType<QDBusObjectPath>();
    m_bus.connect(PortalRequest::service, PortalRequest::path, kShortcuts, QStringLiteral("Activated"), this,
                  SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    m_bus.connect(PortalRequest::service, PortalRequest::path, kShortcuts, QStringLiteral("ShortcutsChanged"),
                  this, SLOT(shortcutsChanged(QDBusMessage)));
}

// Only records the chord. The portal's decision comes later through bindingReported, so there is
// no refusal to return here.
GlobalHotKeys::Refusal PortalGlobalHotKeys::grab(int id, const HotKeyChord &chord)
{
    m_chords.insert(id, chord);
    scheduleBind();
    return Refusal::none;
}

void PortalGlobalHotKeys::ungrab(int id)
{
    m_chords.remove(id);
    scheduleBind();
}

void PortalGlobalHotKeys::scheduleBind()
{
    if (m_bindQueued)
        return;
    m_bindQueued = true;
    // A zero timer runs once control is back in the event loop, so several grabs and ungrabs in a
    // row end in one bind. The flag is cleared first, so that a change made from then on queues
    // another.
    QTimer::singleShot(0, this, [this] {
        m_bindQueued = false;
        bind();
    });
}

void PortalGlobalHotKeys::request(const QString &method, QList<QVariant> arguments, QVariantMap options,
                                  const char *slot)
{
    // A new token for each call gives each request a path of its own ("orbel1", then "orbel2"), so
    // a late answer to an old request cannot pass for the answer to a new one.
    const QString token = QStringLiteral("orbel%1").arg(m_nextToken++);
    const QString requestPath = PortalRequest::requestPath(m_bus, token);
    // Subscribed before the call: the answer may come before the call returns.
    m_bus.connect(PortalRequest::service, requestPath, PortalRequest::interface, PortalRequest::response,
                  this, slot);
    // The time limit on the D-Bus call itself covers just the method's reply. The Response signal
    // may come long after that reply or not at all, so it needs this timer.
    auto *limit = new QTimer(this);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, this, [this, method] { unanswered(method); });
    m_awaiting.insert(method, {requestPath, slot, limit});
    limit->start(m_answerLimitMs);
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalRequest::service, PortalRequest::path, kShortcuts, method);
    call.setArguments(arguments);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_answerLimitMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, method, requestPath] {
        watcher->deleteLater();
        // A good reply only means that the request was accepted, and the Response is still to
        // come. The path check drops an error of a request that is already settled, even when a
        // newer one for the same method is waiting.
        if (!watcher->isError() || m_awaiting.value(method).requestPath != requestPath)
            return;
        const QDBusError error = watcher->error();
        // Kept apart from a refusal: passed on as answer 2, a timeout of CreateSession would set
        // m_failed and end all later attempts.
        if (error.type() == QDBusError::Timeout || error.type() == QDBusError::NoReply) {
            unanswered(method);
            return;
        }
        qCWarning(lcPortalKeys).noquote() << "the desktop's shortcuts portal refused" << method << ":"
                                          << error.message();
        if (method == QLatin1String("CreateSession"))
            sessionCreated(2, {});
        else
            shortcutsBound(2, {});
    });
}

bool PortalGlobalHotKeys::settle(const QString &method)
{
    // Taking the entry out makes this a one-time step: a second call for the same request finds a
    // default entry with no timer and returns false.
    const Awaited awaited = m_awaiting.take(method);
    if (!awaited.limit)
        return false;
    // Maybe called from its own timeout.
    awaited.limit->deleteLater();
    m_bus.disconnect(PortalRequest::service, awaited.requestPath, PortalRequest::interface,
                     PortalRequest::response, this, awaited.slot);
    return true;
}

void PortalGlobalHotKeys::unanswered(const QString &method)
{
    if (!settle(method))
        return;
    qCWarning(lcPortalKeys).noquote() << "the desktop's shortcuts portal did not answer" << method << "in"
                                      << m_answerLimitMs << "ms; nothing is bound until the next change";
    // Unlike a refused session, not final: the next change asks again.
    if (method == QLatin1String("CreateSession")) {
        // Skips sessionCreated, which would set m_failed for an empty session.
        sessionMade({});
    } else {
        // Forgets the set that was asked for; otherwise bind would take the same set for one the
        // desktop already has and send nothing.
        m_bound.clear();
        bindEnded({});
    }
}

void PortalGlobalHotKeys::bind()
{
    if (m_failed)
        return;
    if (m_session.isEmpty()) {
        // Changes made while the session is being created need no note of their own: sessionMade
        // calls bind again, which reads m_chords as it is by then.
        if (!m_creating) {
            m_creating = true;
            // Portals from 1.18 on know a program outside a sandbox only by what it registers first; older
            // ones have no registry and refuse the call, which changes nothing.
            QDBusMessage registration = QDBusMessage::createMethodCall(
                PortalRequest::service, PortalRequest::path,
                QStringLiteral("org.freedesktop.host.portal.Registry"), QStringLiteral("Register"));
            registration.setArguments({QString::fromLatin1(desktopFileId), QVariantMap()});
            // The reply is not waited for. Messages from one connection to the same receiver keep
            // their order, so this one arrives ahead of CreateSession.
            m_bus.asyncCall(registration);
            request(QStringLiteral("CreateSession"), {},
                    {{QStringLiteral("session_handle_token"), QStringLiteral("orbel")}},
                    SLOT(sessionCreated(uint, QVariantMap)));
        }
        return;
    }
    // Any number of changes during a running call leave one mark, and bindEnded then binds the
    // latest set.
    if (m_binding) {
        m_rebindAfter = true;
        return;
    }
    QHash<QString, QString> wanted;
    PortalShortcuts shortcuts;
    for (auto it = m_chords.cbegin(); it != m_chords.cend(); ++it) {
        const QString name = nameOf(it.key());
        const QString trigger = TriggerText::portal(it.value());
        wanted.insert(name, trigger);
        shortcuts.append({name,
                          {{QStringLiteral("description"), description(name)},
                           {QStringLiteral("preferred_trigger"), trigger}}});
    }
    // Compared by name and trigger, so removing a chord and adding the same one again before the
    // bind runs sends nothing.
    if (wanted == m_bound)
        return;
    // Set before the answer is known; a refused or unanswered call clears it again.
    m_bound = wanted;
    m_binding = true;
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString()}, {},
            SLOT(shortcutsBound(uint, QVariantMap)));
}

void PortalGlobalHotKeys::sessionCreated(uint response, const QVariantMap &results)
{
    // An answer that comes after the time limit finds nothing awaited and is dropped.
    if (!settle(QStringLiteral("CreateSession")))
        return;
    // A refusal and an answer without a handle both end as an empty session.
    const QString session = response == 0 ? results.value(QStringLiteral("session_handle")).toString() : QString();
    if (session.isEmpty()) {
        qCWarning(lcPortalKeys) << "the desktop's shortcuts portal made no session (answer" << response << ")";
        m_failed = true;
    }
    sessionMade(session);
}

// Common end of a created, refused or unanswered session. An empty one reports each registration
// as bound to nothing; a real one leads straight to binding the chords gathered so far.
void PortalGlobalHotKeys::sessionMade(const QString &session)
{
    m_creating = false;
    m_session = session;
    if (m_session.isEmpty()) {
        reportAll({});
        return;
    }
    bind();
}

void PortalGlobalHotKeys::shortcutsBound(uint response, const QVariantMap &results)
{
    if (!settle(QStringLiteral("BindShortcuts")))
        return;
    if (response != 0) {
        qCWarning(lcPortalKeys) << "the desktop bound none of the program's shortcuts (answer" << response << ")";
        // Cleared so that the next change sends the set again, even if it is the same one.
        m_bound.clear();
        bindEnded({});
    } else {
        bindEnded(triggersOf(results.value(QStringLiteral("shortcuts"))));
    }
}

void PortalGlobalHotKeys::bindEnded(const QHash<QString, QString> &triggers)
{
    // Must be cleared before bind is called below, which would otherwise only set m_rebindAfter
    // again and send nothing.
    m_binding = false;
    reportAll(triggers);
    if (m_rebindAfter) {
        m_rebindAfter = false;
        bind();
    }
}

void PortalGlobalHotKeys::reportAll(const QHash<QString, QString> &triggers)
{
    // Built from the registered names, not from the portal's list: a name the portal left out gets
    // an empty trigger, and one that is no longer registered drops out, so it is reported afresh
    // if it returns.
    QHash<QString, QString> next;
    for (auto it = m_chords.cbegin(); it != m_chords.cend(); ++it)
        next.insert(nameOf(it.key()), triggers.value(nameOf(it.key())));
    for (auto it = next.cbegin(); it != next.cend(); ++it) {
        // The contains check matters for a new name with an empty trigger: value() gives an empty
        // text for a missing name too, so comparing alone would not report it.
        if (!m_triggers.contains(it.key()) || m_triggers.value(it.key()) != it.value())
            Q_EMIT bindingReported(it.key(), it.value());
    }
    m_triggers = next;
}

void PortalGlobalHotKeys::activated(const QDBusObjectPath &session, const QString &shortcut, qulonglong,
                                    const QVariantMap &)
{
    // The subscription is on the portal's common object path, so the session has to be checked
    // here.
    if (session.path() != m_session)
        return;
    for (auto it = m_chords.cbegin(); it != m_chords.cend(); ++it) {
        if (nameOf(it.key()) == shortcut) {
            // Copied because a reaction to the press may change m_chords and invalidate the
            // iterator; the loop is left right after for the same reason.
            const int id = it.key();
            pressed(id);
            released(id);
            return;
        }
    }
}

void PortalGlobalHotKeys::shortcutsChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    // The arguments are the session and then its full list of shortcuts; the size is checked
    // before either is read.
    if (arguments.size() < 2 || arguments.at(0).value<QDBusObjectPath>().path() != m_session)
        return;
    reportAll(triggersOf(arguments.at(1)));
}
