/*
 * Drives PortalGlobalHotKeys over the session bus against FakePortal, which answers from a second
 * connection in the same process. A registration leads to CreateSession and then BindShortcuts;
 * the portal normally replies to each with the path of a request object, then sends the outcome as
 * a Response signal from that path. The client passes it on through bindingReported and
 * boundTrigger. FakePortal keeps the sessions and bound lists for the tests to count, and its
 * refuse field picks the step that fails or stays silent. The D-Bus types must be registered
 * first, in initTestCase.
 */
#include "Foundation/Keys/KeyCombo.h"
#include "Platform/Wayland/PortalGlobalHotKeys.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <X11/keysym.h>
#include <X11/X.h>

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// One entry of the portal's shortcut list, on the wire a structure of a string and a
// string-to-variant map, (sa{sv}).
struct Shortcut
{
    QString id;
    QVariantMap properties;
};
using Shortcuts = QList<Shortcut>;
} // namespace

// Needed for both types before they can travel in a QVariant or be given to qDBusRegisterMetaType.
Q_DECLARE_METATYPE(Shortcut)
Q_DECLARE_METATYPE(Shortcuts)

namespace {
// The order of the fields is the wire format: it must match operator>> below and the structure the
// portal interface lays down.
QDBusArgument &operator<<(QDBusArgument &argument, const Shortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Shortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// The desktop's portal with GlobalShortcuts, on a connection of its own on the test's session bus. It binds
// every shortcut at its preferred trigger (described as "<trigger> (desktop)") unless told to refuse, or to
// take a call and never answer it.
class FakePortal : public QDBusVirtualObject
{
public:
    // session and bind accept the call but send a Response with a non-zero code; sessionCall
    // answers with a D-Bus error instead of a request path; the two silent values hand out the
    // request path and then send no Response.
    enum class Refuse { nothing, session, bind, sessionCall, sessionSilent, bindSilent };

    // Read anew at each call, so a test can change it while the portal is running.
    Refuse refuse = Refuse::nothing;
    int sessions = 0;
    // One list per BindShortcuts call, added before the refusal is looked at, so refused and
    // unanswered binds count too.
    QList<Shortcuts> binds;
    // Path of the latest session, empty until a CreateSession call gets past sessionCall; tests
    // hand it to activate().
    QString session;

    // The object is registered before the name is taken, so whoever sees the name owned also finds
    // the object there.
    explicit FakePortal(QDBusConnection bus)
        : m_bus(bus)
    {
        m_bus.registerVirtualObject(kPath, this);
        m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    // Each test and data row makes a new FakePortal on the same named connection, so the name and
    // the path must be free again for the next one.
    ~FakePortal() override
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        m_bus.unregisterObject(kPath);
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QList<QVariant> arguments = message.arguments();
        // Checked first because the code below takes the last argument, and another interface's
        // call might have none.
        if (message.interface() != kShortcuts) {
            connection.send(message.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("No such interface")));
            return true;
        }
        // The path is built as portals do it, from the caller's unique name without its colon and
        // with dots made underscores, plus the caller's token. For ":1.42" and token "t" it ends
        // in /request/1_42/t. The caller can therefore work it out and listen before it makes the
        // call.
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        // In both calls handled here the options map is the last argument.
        const QVariantMap options = qdbus_cast<QVariantMap>(arguments.last());
        const QString request =
            kPath + QStringLiteral("/request/%1/%2").arg(sender, options.value(QStringLiteral("handle_token")).toString());
        if (message.member() == QLatin1String("CreateSession")) {
            // Counted before any refusal, so a failed call is a session asked for as well.
            ++sessions;
            if (refuse == Refuse::sessionCall) {
                connection.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not for you")));
                return true;
            }
            session = kPath + QStringLiteral("/session/%1/%2")
                                  .arg(sender, options.value(QStringLiteral("session_handle_token")).toString());
            // The reply goes out before the Response signal, as with a real portal: the call
            // returns at once and the outcome follows by itself.
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
            if (refuse == Refuse::sessionSilent)
                return true;
            // Response codes are the portal's: 0 is success, 1 cancelled by the user (used for
            // bind below), 2 ended in some other way.
            respond(request, refuse == Refuse::session ? 2 : 0,
                    {{QStringLiteral("session_handle"), session}});
            return true;
        }
        if (message.member() == QLatin1String("BindShortcuts")) {
            Shortcuts asked;
            // The list, which follows the session path, arrives still marshalled as a
            // QDBusArgument and is unpacked with the operators above.
            arguments.at(1).value<QDBusArgument>() >> asked;
            binds.append(asked);
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
            if (refuse == Refuse::bindSilent)
                return true;
            // Each trigger is echoed with a suffix, so "CTRL+ALT+p" comes back as "CTRL+ALT+p
            // (desktop)". A test can thus tell the desktop's words from the trigger that was
            // merely asked for.
            Shortcuts bound;
            for (const Shortcut &shortcut : std::as_const(asked))
                bound.append({shortcut.id,
                              {{QStringLiteral("description"), shortcut.properties.value(QStringLiteral("description"))},
                               {QStringLiteral("trigger_description"),
                                shortcut.properties.value(QStringLiteral("preferred_trigger")).toString() +
                                    QStringLiteral(" (desktop)")}}});
            respond(request, refuse == Refuse::bind ? 1 : 0,
                    {{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}});
            return true;
        }
        // False tells Qt that the message was not handled here, and Qt answers the caller with an
        // error.
        return false;
    }

    // Plays a key press. The session is a parameter, not the stored one, so that a test can also
    // send a press for a session that is not the client's.
    void activate(const QString &onSession, const QString &id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kShortcuts, QStringLiteral("Activated"));
        // The C++ types fix the D-Bus signature: object path, string, 64-bit unsigned timestamp
        // and options map.
        signal.setArguments({QVariant::fromValue(QDBusObjectPath(onSession)), id, qulonglong(1234), QVariantMap()});
        m_bus.send(signal);
    }

private:
    // Sent from the request's own path, not from the portal's, since that is where the caller
    // listens. The code must stay a uint to go out as the D-Bus type u.
    void respond(const QString &request, uint code, const QVariantMap &results)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal.setArguments({code, results});
        m_bus.send(signal);
    }

    QDBusConnection m_bus;
};

// Fills in a chord directly from an X11 keysym and modifier mask, so no key text has to be parsed.
HotKeyChord chord(quint32 keysym, quint32 modifiers)
{
    HotKeyChord made;
    made.kind = HotKeyChord::Kind::valid;
    made.keysym = keysym;
    made.modifiers = modifiers;
    return made;
}
} // namespace

// The shortcuts portal's client against a fake portal: one session, every named registration bound with
// its chord as preferred trigger, the desktop's words reported, presses delivered; refusals leave nothing
// bound and say so.
class tst_PortalGlobalHotKeys : public QObject
{
    Q_OBJECT

    QDBusConnection portalBus() { return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal")); }

private Q_SLOTS:
    void initTestCase()
    {
        // Without this Qt can neither send nor unpack the structures, so it has to happen before
        // the first message.
        qDBusRegisterMetaType<Shortcut>();
        qDBusRegisterMetaType<Shortcuts>();
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void bindsReportsAndActivates()
    {
        FakePortal portal(portalBus());
        PortalGlobalHotKeys keys(QDBusConnection::sessionBus());
        QSignalSpy reported(&keys, &GlobalHotKeys::bindingReported);
        int sideBar = 0, quickAsk = 0;
        // Starts as taken, so that finding none below proves the call wrote to it.
        GlobalHotKeys::Refusal refusal = GlobalHotKeys::Refusal::taken;
        // The returned handle keeps the registration alive, and resetting it releases the
        // shortcut. This handler goes in as the second argument, while quick-ask passes its own as
        // the fourth; the presses below must reach both.
        auto side = keys.registerHotKey(chord(XK_p, ControlMask | Mod1Mask), [&] { ++sideBar; }, &refusal, {},
                                        QStringLiteral("side-bar"));
        auto ask = keys.registerHotKey(chord(XK_space, ControlMask | Mod1Mask), {}, nullptr, [&] { ++quickAsk; },
                                       QStringLiteral("quick-ask"));
        QVERIFY(side && ask);
        QCOMPARE(refusal, GlobalHotKeys::Refusal::none);
        // Both registrations were made before the event loop ran again, so they share one session
        // and one bind, yet each gets its own report.
        QTRY_COMPARE(reported.size(), 2);
        QCOMPARE(portal.sessions, 1);
        QCOMPARE(portal.binds.size(), 1);
        // Compared as a map, so the order of the shortcuts within the call does not matter.
        QMap<QString, QString> preferred;
        for (const Shortcut &shortcut : portal.binds.first())
            preferred.insert(shortcut.id, shortcut.properties.value(QStringLiteral("preferred_trigger")).toString());
        QCOMPARE(preferred, (QMap<QString, QString>{{QStringLiteral("quick-ask"), QStringLiteral("CTRL+ALT+space")},
                                                     {QStringLiteral("side-bar"), QStringLiteral("CTRL+ALT+p")}}));
        QCOMPARE(keys.boundTrigger(QStringLiteral("side-bar")), QStringLiteral("CTRL+ALT+p (desktop)"));

        portal.activate(portal.session, QStringLiteral("side-bar"));
        QTRY_COMPARE(sideBar, 1);
        portal.activate(portal.session, QStringLiteral("quick-ask"));
        QTRY_COMPARE(quickAsk, 1);
        // Another program's session, or a shortcut the program did not ask for, does nothing.
        portal.activate(kPath + QStringLiteral("/session/other/x"), QStringLiteral("side-bar"));
        portal.activate(portal.session, QStringLiteral("hot-key-99"));
        // Nothing should happen, so there is nothing to wait for; the stray signals get 100 ms to
        // arrive before the counts are checked.
        QTest::qWait(100);
        QCOMPARE(sideBar, 1);
        QCOMPARE(quickAsk, 1);

        // Registered again with the same chord in one turn (as a change of the other key does): not bound
        // again. A new chord is, with the old one gone.
        side.reset();
        side = keys.registerHotKey(chord(XK_p, ControlMask | Mod1Mask), [&] { ++sideBar; }, nullptr, {},
                                   QStringLiteral("side-bar"));
        QTest::qWait(100);
        QCOMPARE(portal.binds.size(), 1);
        side.reset();
        side = keys.registerHotKey(chord(XK_k, ShiftMask | Mod4Mask), [&] { ++sideBar; }, nullptr, {},
                                   QStringLiteral("side-bar"));
        QTRY_COMPARE(portal.binds.size(), 2);
        QTRY_COMPARE(keys.boundTrigger(QStringLiteral("side-bar")), QStringLiteral("SHIFT+LOGO+k (desktop)"));
        // A released registration is no longer bound, and its press reaches nothing.
        ask.reset();
        // Each bind carries the complete list of what is still wanted: releasing quick-ask makes a
        // third call with side-bar alone, not a call to unbind.
        QTRY_COMPARE(portal.binds.size(), 3);
        QCOMPARE(portal.binds.last().size(), 1);
        portal.activate(portal.session, QStringLiteral("quick-ask"));
        QTest::qWait(100);
        QCOMPARE(quickAsk, 1);
    }

    void refusalsLeaveNothingBound_data()
    {
        // Held as int so that the enum needs no metatype declaration; the test casts it back.
        QTest::addColumn<int>("refuse");
        QTest::newRow("session refused") << int(FakePortal::Refuse::session);
        QTest::newRow("session call failed") << int(FakePortal::Refuse::sessionCall);
        QTest::newRow("bind cancelled") << int(FakePortal::Refuse::bind);
    }

    void refusalsLeaveNothingBound()
    {
        QFETCH(int, refuse);
        FakePortal portal(portalBus());
        portal.refuse = FakePortal::Refuse(refuse);
        PortalGlobalHotKeys keys(QDBusConnection::sessionBus());
        QSignalSpy reported(&keys, &GlobalHotKeys::bindingReported);
        auto side = keys.registerHotKey(chord(XK_p, ControlMask | Mod1Mask), [] {}, nullptr, {},
                                        QStringLiteral("side-bar"));
        QTRY_COMPARE(reported.size(), 1);
        // A refusal is reported like a success, with the shortcut's id, but the trigger text is
        // empty.
        QCOMPARE(reported.first(), (QList<QVariant>{QStringLiteral("side-bar"), QString()}));
        QVERIFY(keys.boundTrigger(QStringLiteral("side-bar")).isEmpty());
    }

    // A portal that takes the call and never answers counts as refusing once the limit is past; the next
    // change asks again (a session anew when none was made, else only the binding).
    void unansweredIsRefusedAndAskedAgain_data()
    {
        QTest::addColumn<int>("silent");
        QTest::addColumn<int>("sessionsAfterRetry");
        // A session that was never answered has to be asked for again, 1 + 1 = 2. When only the
        // bind went unanswered the session still stands, so the count stays 1.
        QTest::newRow("session never answered") << int(FakePortal::Refuse::sessionSilent) << 2;
        QTest::newRow("bind never answered") << int(FakePortal::Refuse::bindSilent) << 1;
    }

    void unansweredIsRefusedAndAskedAgain()
    {
        QFETCH(int, silent);
        QFETCH(int, sessionsAfterRetry);
        FakePortal portal(portalBus());
        portal.refuse = FakePortal::Refuse(silent);
        // The 200 is the limit after which silence counts as refusal, kept low so that the report
        // comes within QTRY_COMPARE's wait.
        PortalGlobalHotKeys keys(QDBusConnection::sessionBus(), 200);
        QSignalSpy reported(&keys, &GlobalHotKeys::bindingReported);
        auto side = keys.registerHotKey(chord(XK_p, ControlMask | Mod1Mask), [] {}, nullptr, {},
                                        QStringLiteral("side-bar"));
        QTRY_COMPARE(reported.size(), 1);
        QCOMPARE(reported.first(), (QList<QVariant>{QStringLiteral("side-bar"), QString()}));
        QVERIFY(keys.boundTrigger(QStringLiteral("side-bar")).isEmpty());

        // The portal answers again from here on, but the client asks only on a change, which the
        // release and the new chord below provide.
        portal.refuse = FakePortal::Refuse::nothing;
        side.reset();
        side = keys.registerHotKey(chord(XK_k, ShiftMask | Mod4Mask), [] {}, nullptr, {},
                                   QStringLiteral("side-bar"));
        QTRY_COMPARE(keys.boundTrigger(QStringLiteral("side-bar")), QStringLiteral("SHIFT+LOGO+k (desktop)"));
        QCOMPARE(portal.sessions, sessionsAfterRetry);
    }
};

QTEST_MAIN(tst_PortalGlobalHotKeys)
#include "tst_PortalGlobalHotKeys.moc"
