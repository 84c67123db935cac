#pragma once

#include "App/Context/Appearance.h"
#include "App/Context/Country.h"
#include "App/Context/CurrentValueSubject.h"
#include "App/Context/DeviceId.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class LoginItemSwitch;
class SerialQueue;
class UserDefaultHelper;

// The one app-wide context of the program: the program's surroundings (appearance, countries, open at
// login, device id, web pages). Main thread unless said otherwise.
class AppContext : public QObject
{
    Q_OBJECT
public:
    static AppContext &shared();
    explicit AppContext(UserDefaultHelper &defaults, QObject *parent = nullptr);
    ~AppContext() override;

    UserDefaultHelper &defaults() { return m_defaults; }

    // --- Appearance ---------------------------------------------------------------------------------
    // Reads "darkMode" and announces it with appearanceChanged().
    void applyStoredAppearance();
    // Stores and applies a mode chosen in the settings window.
    void setAppearance(int mode);
    int currentAppearanceName() const { return m_appearance.mode(); }
    // The desktop's own scheme (from the platform layer).
    void setSystemAppearanceDark(bool dark);
    bool systemAppearanceDark() const { return m_appearance.systemDark(); }
    QUrl termsURL() const;
    QUrl privacyURL() const;

    // --- Countries ----------------------------------------------------------------------------------
    // Loads the table on the queue "AppContext.Serial"; countriesLoaded() follows on the main thread.
    void loadCountries();
    const QList<Country> &countrys() const { return m_countrys; }
    const QHash<QString, Country> &countryInfo() const { return m_countryInfo; }

    // --- Open at login ------------------------------------------------------------------------------
    void setLoginItemSwitch(LoginItemSwitch *loginItem) { m_loginItem = loginItem; }
    // Registers or unregisters (a value) and refreshes launchStart; none only refreshes. Any thread.
    void applyOpenAtLogin(std::optional<bool> enabled);
    // applyOpenAtLogin on a worker thread.
    void setOpenAtLogin(std::optional<bool> enabled);
    CurrentValueSubject<bool> launchStart{false};

    // --- Version, device id -------------------------------------------------------------------------
    QString appVersion() const;
    QString deviceId();
    void removeDeviceId();
    // Whether the service address in use is the production one (the service client may replace this).
    void setProductionCheck(std::function<bool()> isProduction) { m_isProduction = std::move(isProduction); }

    // --- Outside hooks ------------------------------------------------------------------------------
    // Opens only http(s) URLs: Linux has no settings panes to open by URL. The completion gets whether the
    // URL was handed to the opener.
    void openSystemSettings(const QString &urlText, const std::function<void(bool)> &completion = {});
    void setUrlOpener(std::function<bool(const QUrl &)> opener) { m_urlOpener = std::move(opener); }
    // Deletes the stored object that the URI names, through the deleter that the store installs (which
    // accepts only its own entities). Invalid URIs do nothing.
    void deleteObject(const QString &uri);
    void setObjectDeleter(std::function<void(const QUrl &)> deleter) { m_objectDeleter = std::move(deleter); }

Q_SIGNALS:
    // The program should look as `dark` says (mode 2 follows the desktop).
    void appearanceChanged(int mode, bool dark);
    void countriesLoaded();

private:
    UserDefaultHelper &m_defaults;
    Appearance m_appearance;
    DeviceId m_deviceId;
    std::unique_ptr<SerialQueue> m_serial;
    QList<Country> m_countrys;
    QHash<QString, Country> m_countryInfo;
    LoginItemSwitch *m_loginItem = nullptr;
    std::function<bool()> m_isProduction;
    std::function<bool(const QUrl &)> m_urlOpener;
    std::function<void(const QUrl &)> m_objectDeleter;
};
