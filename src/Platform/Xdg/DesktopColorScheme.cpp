#include "Platform/Xdg/DesktopColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPalette>

Q_LOGGING_CATEGORY(lcPortal, "orbel.platform.portal")

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
constexpr int kReadTimeoutMs = 5000;
} // namespace

DesktopColorScheme::DesktopColorScheme(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << kNamespace << kKey;
    // Asked without waiting: a slow portal must not hold up start-up. Until it answers, the palette decides.
    auto *watch = new QDBusPendingCallWatcher(bus.asyncCall(call, kReadTimeoutMs), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this, watch] {
        watch->deleteLater();
        const QDBusMessage reply = watch->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            setScheme(fromVariant(reply.arguments().constFirst()));
        else
            qCDebug(lcPortal) << "no colour scheme from the desktop portal";
        // Changes are followed from the answer on (also without one: a portal may start later). Set up
        // while the first question was out, Qt's bus connection could miss the portal's first signals.
        QDBusConnection::sessionBus().connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"),
                                              this, SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    });
}

void DesktopColorScheme::setScheme(Scheme scheme)
{
    const bool wasDark = isDark();
    m_scheme = scheme;
    if (isDark() != wasDark)
        Q_EMIT darkChanged(isDark());
}

DesktopColorScheme::Scheme DesktopColorScheme::fromVariant(const QVariant &value)
{
    // Read wraps the value in one or two variant layers depending on the portal version.
    QVariant v = value;
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    switch (v.toUInt()) {
    case 1:
        return Scheme::Dark;
    case 2:
        return Scheme::Light;
    default:
        return Scheme::NoPreference;
    }
}

bool DesktopColorScheme::isDark() const
{
    if (m_scheme != Scheme::NoPreference)
        return m_scheme == Scheme::Dark;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < 128;
}

void DesktopColorScheme::onSettingChanged(const QString &nameSpace, const QString &key,
                                          const QDBusVariant &value)
{
    if (nameSpace != kNamespace || key != kKey)
        return;
    setScheme(fromVariant(value.variant()));
}
