// The desktop's services on the session bus are asked without waiting for them: the portal's colour scheme
// and the tray host. Each stand-in here holds its answers until the test lets them go, as a desktop whose
// services are slow to answer does; a call that waited for them would come back only when its own limit
// ran out, and then without the answer.
#include "Platform/Xdg/DesktopColorScheme.h"
#include "Platform/Xdg/TrayHost.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>
#include <utility>

namespace {
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");

// One service on a connection of its own: every call to its object is kept unanswered until `answerAll`.
class HeldService : public QDBusVirtualObject
{
public:
    HeldService(const QString &name, const QString &service, const QString &path)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name))
    {
        m_registered = m_bus.registerVirtualObject(path, this) && m_bus.registerService(service);
    }
    ~HeldService() override { QDBusConnection::disconnectFromBus(m_bus.name()); }

    bool registered() const { return m_registered; }
    const QList<QDBusMessage> &held() const { return m_held; }

    // Every call kept so far gets `value` (wrapped in a variant, as Read and Properties.Get answer).
    void answerAll(const QVariant &value)
    {
        for (const QDBusMessage &call : std::exchange(m_held, {}))
            m_bus.send(call.createReply(QVariant::fromValue(QDBusVariant(value))));
    }

    void failAll()
    {
        for (const QDBusMessage &call : std::exchange(m_held, {}))
            m_bus.send(call.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("not here")));
    }

    void emitSignal(const QDBusMessage &signal) { m_bus.send(signal); }

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        m_held << message;
        return true;
    }

private:
    QDBusConnection m_bus;
    QList<QDBusMessage> m_held;
    bool m_registered = false;
};

QDBusMessage schemeChanged(uint scheme)
{
    QDBusMessage changed =
        QDBusMessage::createSignal(portalPath, portalInterface, QStringLiteral("SettingChanged"));
    changed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
            << QVariant::fromValue(QDBusVariant(QVariant(scheme)));
    return changed;
}
} // namespace

Q_DECLARE_METATYPE(DesktopColorScheme::Scheme)

class tst_SlowDesktopBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QDBusConnection::sessionBus().isConnected()); }

    // The colour scheme: the palette decides until the portal answers, the answer is applied when it comes,
    // and the portal's changes are followed from then on, also after a question it could not answer.
    void colourSchemeComesWhenThePortalAnswers_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<DesktopColorScheme::Scheme>("first");
        QTest::newRow("dark, then a live switch to light") << true << DesktopColorScheme::Scheme::Dark;
        QTest::newRow("a failed question, then a switch")
            << false << DesktopColorScheme::Scheme::NoPreference;
    }

    void colourSchemeComesWhenThePortalAnswers()
    {
        QFETCH(bool, answered);
        QFETCH(DesktopColorScheme::Scheme, first);
        HeldService portal(QStringLiteral("portal"), QStringLiteral("org.freedesktop.portal.Desktop"),
                           portalPath);
        QVERIFY(portal.registered());
        // The offscreen palette is light: only the portal can make it dark.
        QVERIFY(QGuiApplication::palette().color(QPalette::Window).lightness() >= 128);

        DesktopColorScheme scheme;
        QSignalSpy darkChanged(&scheme, &DesktopColorScheme::darkChanged);
        QCOMPARE(scheme.scheme(), DesktopColorScheme::Scheme::NoPreference);
        QTRY_COMPARE(portal.held().size(), 1);
        QCOMPARE(portal.held().constFirst().member(), QStringLiteral("Read"));
        QCOMPARE(scheme.scheme(), DesktopColorScheme::Scheme::NoPreference);

        if (answered)
            portal.answerAll(QVariant(1u)); // dark
        else
            portal.failAll();
        QTRY_COMPARE(darkChanged.size(), answered ? 1 : 0);
        QCOMPARE(scheme.scheme(), first);
        QCOMPARE(scheme.isDark(), answered);

        // The switch is sent until it lands: the portal's changes are followed once the answer is in.
        const uint next = answered ? 2u : 1u;
        const auto landed = [&] {
            portal.emitSignal(schemeChanged(next));
            return QTest::qWaitFor([&] { return darkChanged.size() == (answered ? 2 : 1); }, 200);
        };
        QVERIFY(QTest::qWaitFor(landed, 5000));
        QCOMPARE(darkChanged.last().constFirst().toBool(), !answered);
        QCOMPARE(scheme.isDark(), !answered);
    }

    // The tray host: the question returns at once, the answer is what the watcher says when it says it, and
    // a question whose asker is gone is never answered to it.
    void trayHostAnswersWhenTheWatcherDoes_data()
    {
        QTest::addColumn<QVariant>("hostRegistered");
        QTest::newRow("a host") << QVariant(true);
        QTest::newRow("a watcher without a host") << QVariant(false);
    }

    void trayHostAnswersWhenTheWatcherDoes()
    {
        QFETCH(QVariant, hostRegistered);
        HeldService watcher(QStringLiteral("watcher"), QStringLiteral("org.kde.StatusNotifierWatcher"),
                            QStringLiteral("/StatusNotifierWatcher"));
        QVERIFY(watcher.registered());
        QObject context;
        std::optional<bool> answer;
        TrayHost::ask(&context, [&answer](bool available) { answer = available; });
        QVERIFY(!answer);
        QTRY_COMPARE(watcher.held().size(), 1);
        QCOMPARE(watcher.held().constFirst().member(), QStringLiteral("Get"));
        QVERIFY(!answer);

        watcher.answerAll(hostRegistered);
        QTRY_VERIFY(answer);
        QCOMPARE(*answer, hostRegistered.toBool());

        auto gone = std::make_unique<QObject>();
        bool answeredToGone = false;
        TrayHost::ask(gone.get(), [&answeredToGone](bool) { answeredToGone = true; });
        QTRY_COMPARE(watcher.held().size(), 1);
        gone.reset();
        watcher.answerAll(hostRegistered);
        QTest::qWait(200);
        QVERIFY(!answeredToGone);
    }

    void noWatcherIsNoHost()
    {
        QObject context;
        std::optional<bool> answer;
        TrayHost::ask(&context, [&answer](bool available) { answer = available; });
        QVERIFY(!answer);
        QTRY_VERIFY(answer);
        QVERIFY(!*answer);
    }
};

QTEST_MAIN(tst_SlowDesktopBus)
#include "tst_SlowDesktopBus.moc"
