#pragma once

#include "App/Appearance.h"
#include "App/Country.h"
#include "App/Links/ServiceClientLink.h"
#include "App/Login/AppLoginState.h"
#include "App/Login/DeviceId.h"
#include "App/Login/SignInRecord.h"
#include "Core/QuickAsk/LanguageCode.h"
#include "Foundation/CurrentValueSubject.h"
#include "Foundation/PassthroughSubject.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class ChatActions;
class CommentOnStarLink;
class LoginItemSwitch;
class LoginRecordStore;
class SecretStore;
class SerialQueue;
class SettingsStore;
class ShellManagers;
class UserDefaultHelper;
class UserStoreLink;

// The one app-wide context of the program: the sign-in record and the login state derived from it, the
// app state, the text-tool and side-bar switches, and the program's surroundings (appearance, countries,
// open at login, device id, web pages). Main thread unless said otherwise.
class AppContext : public QObject
{
    Q_OBJECT
public:
    // The translation target languages, under the name the rest of the program knows them by.
    using LanguageCode = ::LanguageCode;

    static AppContext &shared();
    explicit AppContext(UserDefaultHelper &defaults, QObject *parent = nullptr);
    ~AppContext() override;

    UserDefaultHelper &defaults() { return m_defaults; }

    // --- Links to other subsystems (install before start) ---------------------------------------------
    void setSecretStore(SecretStore *secrets);
    void setServiceClient(ServiceClientLink *client);
    void setUserStore(UserStoreLink *store);
    void setManagers(ShellManagers *managers);
    // The installed managers, or ones that do nothing.
    ShellManagers &managers() const { return *m_managers; }
    // The user's intents for the chat engine, made by start-up once the store is open.
    void setChatActions(ChatActions *chatActions) { m_chatActions = chatActions; }
    ChatActions *chatActions() const { return m_chatActions; }
    // The rating prompt; null installs one that never asks.
    void setCommentOnStar(CommentOnStarLink *commentOnStar);
    CommentOnStarLink &commentOnStar() const { return *m_commentOnStar; }
    // The serial queue "AppContext.queue" on which streamed answers are read.
    SerialQueue &queue() { return *m_queue; }
    // "Trusted" for the text tools: on Linux an X11 session with XTest and XInput2 (src/Platform).
    void setTrustCheck(std::function<bool()> isTrusted) { m_isTrusted = std::move(isTrusted); }
    bool isTrusted() const { return m_isTrusted && m_isTrusted(); }

    // --- Start and app state ---------------------------------------------------------------------------
    static const QStringList ignoreWindows;
    // Names of the two built-in chat models.
    static constexpr const char *gpt4 = "GPT-4.0";
    static constexpr const char *gpt3 = "GPT-3.5";
    void start();
    bool appInitAble() const { return m_appInitAble; }
    // Raises the stored app state to `state` (never lowers it), then re-reads it.
    void updateAppState(std::optional<AppState> state);
    void closeOtherWindows();
    // Saves the store's view context when it has changes.
    void saveData();
    // Opens the sign-in window on the next turn of the main loop (after an account was deleted).
    void presentSignInWindow();
    bool isIscreenAlert = false;
    bool disableTextToolsOneTime = false;

    CurrentValueSubject<AppLoginState> loginState{AppLoginState::unLogin};
    CurrentValueSubject<AppState> appstate{AppState::unknow};

    // --- Text tools and side bar -------------------------------------------------------------------------
    void updateTextToolEnabled(std::optional<bool> value);
    void updateTextToolNew(int value, bool onlyReload);
    // A map with "bundleId" and "name" (the text-toolbar's and the settings' disable request).
    void addToTextToolBlackList(const QVariantMap &info);
    void removeFromTextToolBlackList(const QString &bundleId);
    const QVariantMap &textToolBlackList() const { return m_textToolBlackList; }
    const std::optional<QSet<QString>> &textToolBlackListSet() const { return m_textToolBlackListSet; }
    void updateSidebarEnabled(std::optional<bool> value);
    // The frontmost application changed to this program.
    void reloadOnActivation();

    CurrentValueSubject<bool> textToolEnabled{false};
    CurrentValueSubject<std::pair<bool, bool>> orbelEnabled{{true, false}}; // (enabled, set by the user)
    CurrentValueSubject<int> textToolNew{0};
    CurrentValueSubject<bool> speedAskTag{true};

    // --- Quick ask ----------------------------------------------------------------------------------
    // The quick-ask panel's visibility, which the quick-ask manager follows: true asks it to show the panel,
    // false to close it; the manager sends true after it has shown the panel and false after closing it.
    CurrentValueSubject<bool> showStatueAskWindow{false};
    PassthroughSubject<QVariantMap> textToolDisableInfo;

    // --- Sign-in record and login state ------------------------------------------------------------------
    void saveUserLoginInfo(const std::optional<SignInRecord> &record);
    // The stored record, with its secrets from the secret store; `done` runs when they have been read.
    void loadUserLoginInfo(std::function<void(const std::optional<SignInRecord> &)> done) const;
    const std::optional<SignInRecord> &userLoginInfo() const { return m_userLoginInfo; }
    ServiceClientLink &serviceClient() const { return *m_client; }
    // The record in memory replaced (the stored one stays) and applied again: the account's fresh profile.
    void replaceUserLoginInfo(const std::optional<SignInRecord> &record);
    void refreshLogin();
    void deriveLoginState();
    void applyLoginInfo();
    void signOut();
    // The request pipeline's error callback; any thread.
    void handleRequestError(const RequestFailure &failure);

    // --- Appearance ---------------------------------------------------------------------------------
    // Reads "darkMode" and announces it with appearanceChanged().
    void applyStoredAppearance();
    // Stores and applies a mode chosen in the settings window.
    void setAppearance(int mode);
    int currentAppearanceName() const { return m_appearance.mode(); }
    // The desktop's own scheme (from the platform layer).
    void setSystemAppearanceDark(bool dark);
    bool systemAppearanceDark() const { return m_appearance.systemDark(); }
    // The maker's web site ("WebSiteURL"), the base of its pages.
    QUrl webSiteURL() const;
    QUrl termsURL() const;
    // The download page of this program on the maker's web site ("/mac").
    QUrl downloadPageURL() const;
    QUrl privacyURL() const;

    // --- Countries ----------------------------------------------------------------------------------
    // Loads the table on the queue "AppContext.Serial"; countriesLoaded() follows on the main thread.
    void loadCountries();
    const QList<Country> &countrys() const { return m_countrys; }
    const QHash<QString, Country> &countryInfo() const { return m_countryInfo; }

    // --- Open at login ------------------------------------------------------------------------------
    // Waits for the change under way, so the switch it was given stays while it is used.
    void setLoginItemSwitch(LoginItemSwitch *loginItem);
    // Registers or unregisters (a value), then sends the effective state on launchStart; none only
    // refreshes. The calls run in order on the context's own queue (the switch writes files); only the
    // newest call's state is sent, on the main thread, so an older read never flips the switch back.
    void setOpenAtLogin(std::optional<bool> enabled);
    CurrentValueSubject<bool> launchStart{false};

    // --- Version, device id -------------------------------------------------------------------------
    QString appVersion() const;
    QString deviceId();
    void removeDeviceId();
    // Where the device id finds the machine id (the platform layer's reader); set before the first
    // deviceId().
    void setMachineIdReader(DeviceId::MachineIdReader reader)
    {
        m_deviceId.setMachineIdReader(std::move(reader));
    }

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
    // The current user's sign-in became effective (posted 1 s after a record with a token was applied).
    void loginSucceeded();
    // The program should look as `dark` says (mode 2 follows the desktop).
    void appearanceChanged(int mode, bool dark);
    void countriesLoaded();

private:
    void finishStart(SettingsStore &suite);
    void onSuiteChanged(const QString &key);
    void pushSignInState();
    void handleSuiteValue(const QByteArray &data);
    // Signs out in memory: the guest shows, requests stop, the headers go.
    void finishSignOut();

    UserDefaultHelper &m_defaults;
    std::unique_ptr<SecretStore> m_ownSecrets;
    SecretStore *m_secrets;
    std::unique_ptr<LoginRecordStore> m_records;
    std::unique_ptr<ServiceClientLink> m_ownClient;
    ServiceClientLink *m_client;
    std::unique_ptr<UserStoreLink> m_ownUserStore;
    UserStoreLink *m_userStore;
    std::unique_ptr<ShellManagers> m_ownManagers;
    ShellManagers *m_managers;
    std::function<bool()> m_isTrusted;
    bool m_started = false;
    bool m_appInitAble = false;
    std::optional<SignInRecord> m_userLoginInfo;
    quint64 m_suiteGeneration = 0;
    QVariantMap m_textToolBlackList;
    std::optional<QSet<QString>> m_textToolBlackListSet;
    Appearance m_appearance;
    DeviceId m_deviceId;
    std::unique_ptr<SerialQueue> m_serial;
    std::unique_ptr<SerialQueue> m_queue;
    ChatActions *m_chatActions = nullptr;
    std::unique_ptr<CommentOnStarLink> m_ownCommentOnStar;
    CommentOnStarLink *m_commentOnStar;
    QList<Country> m_countrys;
    QHash<QString, Country> m_countryInfo;
    LoginItemSwitch *m_loginItem = nullptr;
    std::function<bool(const QUrl &)> m_urlOpener;
    std::function<void(const QUrl &)> m_objectDeleter;
    quint64 m_openAtLoginCalls = 0;
    // Last, so it goes first: the change under way ends before anything it uses goes.
    std::unique_ptr<SerialQueue> m_loginItemQueue;
};
