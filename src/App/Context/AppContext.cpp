/*
 * Ties the program's settings to its surroundings: look, country table, start at login, device id
 * and web links. Choices are kept in the local settings and announced by signals or by
 * launchStart, so windows follow those instead of polling. Slow work leaves the main thread
 * (countries on a serial queue, the login item on a pool thread) and its results are posted back.
 * Opening links and deleting objects go through hooks that do nothing until they are installed.
 */
#include "App/Context/AppContext.h"

#include "App/Context/CountryTable.h"
#include "App/Context/LoginItemSwitch.h"
#include "App/Context/SerialQueue.h"
#include "App/Context/SettingsKeys.h"
#include "App/Context/UserDefaultHelper.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcContext, "orbel.context")

namespace {
const QString kDefaultWebSite = QStringLiteral("https://www.orbel.ai");
} // namespace

AppContext &AppContext::shared()
{
    // Created on first use and never deleted, so its destructor does not run among those of other
    // statics at exit.
    static AppContext *context = new AppContext(UserDefaultHelper::shared());
    return *context;
}

// Until setProductionCheck replaces it, the check counts as production when ORBEL_SERVICE_URL is
// unset or empty.
AppContext::AppContext(UserDefaultHelper &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_deviceId(defaults.localStorage())
    , m_serial(std::make_unique<SerialQueue>(QStringLiteral("AppContext.Serial")))
    , m_isProduction([] { return qEnvironmentVariableIsEmpty("ORBEL_SERVICE_URL"); })
{
}

AppContext::~AppContext() = default;

void AppContext::applyStoredAppearance()
{
    m_appearance.setMode(Appearance::modeFromStored(m_defaults.localStorage().value(SettingsKeys::darkMode)));
    Q_EMIT appearanceChanged(m_appearance.mode(), m_appearance.effectiveDark());
}

// Unlike a change of the desktop's scheme, this announces the mode even when it equals the current
// one.
void AppContext::setAppearance(int mode)
{
    m_defaults.setLocalValue(mode, SettingsKeys::darkMode);
    m_appearance.setMode(mode);
    Q_EMIT appearanceChanged(mode, m_appearance.effectiveDark());
}

void AppContext::setSystemAppearanceDark(bool dark)
{
    if (dark == m_appearance.systemDark())
        return;
    m_appearance.setSystemDark(dark);
    // The desktop's scheme is kept in any mode, but it changes the look only when neither Light
    // nor Dark is fixed, so only then is it announced.
    if (m_appearance.mode() != Appearance::Light && m_appearance.mode() != Appearance::Dark)
        Q_EMIT appearanceChanged(m_appearance.mode(), dark);
}

QUrl AppContext::termsURL() const
{
    const QUrl site(m_defaults.localStorage().stringValue(SettingsKeys::webSiteURL).value_or(kDefaultWebSite));
    return m_appearance.termsURL(site);
}

QUrl AppContext::privacyURL() const
{
    const QUrl site(m_defaults.localStorage().stringValue(SettingsKeys::webSiteURL).value_or(kDefaultWebSite));
    return m_appearance.privacyURL(site);
}

// A file that cannot be opened or parsed leaves the present table as it is, and countriesLoaded()
// is not emitted.
void AppContext::loadCountries()
{
    QPointer<AppContext> self(this);
    m_serial->post([self] {
        QFile file(QString::fromLatin1(CountryTable::kResource));
        if (!file.open(QIODevice::ReadOnly)) {
            qCCritical(lcContext) << "the country table is missing from the program";
            return;
        }
        const std::optional<CountryTable> table = CountryTable::parse(file.readAll());
        if (!table)
            return;
        // The members are set on the application's thread, where the getters read them, so they
        // need no lock. self is tested again here because the context may have been destroyed in
        // the meantime.
        QMetaObject::invokeMethod(qApp, [self, table = *table] {
            if (!self)
                return;
            self->m_countrys = table.countrys;
            self->m_countryInfo = table.countryInfo;
            Q_EMIT self->countriesLoaded();
        });
    });
}

void AppContext::applyOpenAtLogin(std::optional<bool> enabled)
{
    if (!m_loginItem)
        return;
    if (enabled && !m_loginItem->setEnabled(*enabled))
        qCWarning(lcContext) << "open at login could not be changed";
    // The state is read back rather than taken from the request, so launchStart shows what really
    // holds after a failed change. It is sent on this object's thread, and only when it differs.
    const bool now = m_loginItem->isEnabled();
    QPointer<AppContext> self(this);
    QMetaObject::invokeMethod(this, [self, now] {
        if (self && self->launchStart.value() != now)
            self->launchStart.send(now);
    });
}

void AppContext::setOpenAtLogin(std::optional<bool> enabled)
{
    QThreadPool::globalInstance()->start([this, enabled] { applyOpenAtLogin(enabled); });
}

QString AppContext::appVersion() const
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

// The check runs on each call, so a replaced check takes effect at once.
QString AppContext::deviceId()
{
    return m_deviceId.value(m_isProduction());
}

void AppContext::removeDeviceId()
{
    m_deviceId.remove();
}

void AppContext::openSystemSettings(const QString &urlText, const std::function<void(bool)> &completion)
{
    const QUrl url(urlText, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCInfo(lcContext) << "not opened (only web pages can be opened):" << url.scheme();
        return;
    }
    const bool opened = m_urlOpener && m_urlOpener(url);
    if (completion)
        completion(opened);
}

// A URI without a scheme, such as "item/5", is valid as a relative URL, hence the separate scheme
// test.
void AppContext::deleteObject(const QString &uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || !m_objectDeleter)
        return;
    m_objectDeleter(url);
}
