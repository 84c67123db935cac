/*
 * Runs the program's sign-in, app state and switches as one chain from settings to subjects.
 * start() loads the stored sign-in record, when the user store names a current user, and then
 * finishStart() connects the observers; from there a change of the record in the group settings
 * comes in through onSuiteChanged(), and its decoded value becomes m_userLoginInfo. After each
 * change of that field pushSignInState() must tell the service client, and refreshLogin() derives
 * the login state at once and applies the record to the user store on the next turn. The linked
 * objects are raw pointers that fall back to the context's own defaults, so whoever installs one
 * must keep it alive.
 */
#include "App/AppContext.h"

#include "App/CountryTable.h"
#include "App/GlobalStatus.h"
#include "App/Links/CommentOnStarLink.h"
#include "App/Links/ShellManagers.h"
#include "App/Links/UserStoreLink.h"
#include "App/Login/LoginRecordStore.h"
#include "Foundation/Clock.h"
#include "Foundation/Log/DebugLine.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/LoginItemSwitch.h"
#include "Foundation/MemorySecretStore.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SerialQueue.h"
#include "Foundation/ServiceEnvironment.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Store/Entities/AIUser.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcContext, "orbel.context")

namespace {
const QString kDefaultWebSite = QStringLiteral("https://www.orbel.ai");
} // namespace

AppContext &AppContext::shared()
{
    // Allocated and never deleted, so no destructor of the context runs during static teardown,
    // when the application object is already gone.
    static AppContext *context = new AppContext(UserDefaultHelper::shared());
    return *context;
}

// The members are initialised in the order of their declaration in the class, and several read an
// earlier one: m_records takes the store behind m_secrets, which takes m_ownSecrets. Keep that
// order when adding or moving a field.
AppContext::AppContext(UserDefaultHelper &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_ownSecrets(std::make_unique<MemorySecretStore>())
    , m_secrets(m_ownSecrets.get())
    , m_records(std::make_unique<LoginRecordStore>(defaults.groupStorage(), *m_secrets))
    , m_ownClient(std::make_unique<ServiceClientLink>())
    , m_client(m_ownClient.get())
    , m_ownUserStore(std::make_unique<UserStoreLink>())
    , m_userStore(m_ownUserStore.get())
    , m_ownManagers(std::make_unique<ShellManagers>())
    , m_managers(m_ownManagers.get())
    , m_deviceId(defaults.localStorage())
    , m_serial(std::make_unique<SerialQueue>(QStringLiteral("AppContext.Serial")))
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("AppContext.queue")))
    , m_ownCommentOnStar(std::make_unique<CommentOnStarLink>())
    , m_commentOnStar(m_ownCommentOnStar.get())
    , m_loginItemQueue(std::make_unique<SerialQueue>(QStringLiteral("AppContext.openAtLogin")))
{
    // The tag shows until the item has been clicked once: a stored true sends false here.
    speedAskTag.send(!defaults.localStorage().boolValue(SettingsKeys::moreItemTagClicked));
    m_textToolBlackList = defaults.localStorage().value(SettingsKeys::textToolBlackList).toMap();
}

// Defined here because the owned links, stores and queues are only forward-declared in the header,
// and unique_ptr needs their full types to delete them.
AppContext::~AppContext() = default;

void AppContext::applyStoredAppearance()
{
    m_appearance.setMode(Appearance::modeFromStored(m_defaults.localStorage().value(SettingsKeys::darkMode)));
    Q_EMIT appearanceChanged(m_appearance.mode(), m_appearance.effectiveDark());
}

void AppContext::setAppearance(int mode)
{
    m_defaults.setLocalValue(mode, SettingsKeys::darkMode);
    m_appearance.setMode(mode);
    Q_EMIT appearanceChanged(mode, m_appearance.effectiveDark());
}

// The desktop's scheme is recorded in every mode, but announced only when the mode is neither
// Light nor Dark. With mode 2 a change to dark emits (2, true); with a fixed mode nothing is
// emitted, as the look does not depend on the desktop.
void AppContext::setSystemAppearanceDark(bool dark)
{
    if (dark == m_appearance.systemDark())
        return;
    m_appearance.setSystemDark(dark);
    if (m_appearance.mode() != Appearance::Light && m_appearance.mode() != Appearance::Dark)
        Q_EMIT appearanceChanged(m_appearance.mode(), dark);
}

QUrl AppContext::webSiteURL() const
{
    return QUrl(m_defaults.localStorage().stringValue(SettingsKeys::webSiteURL).value_or(kDefaultWebSite));
}

QUrl AppContext::downloadPageURL() const
{
    // The path starts with a slash, so it replaces whatever path the stored site has: a base
    // ending in /en/home still gives /mac at the root of the host.
    return webSiteURL().resolved(QUrl(QStringLiteral("/mac")));
}

QUrl AppContext::termsURL() const
{
    return m_appearance.termsURL(webSiteURL());
}

QUrl AppContext::privacyURL() const
{
    return m_appearance.privacyURL(webSiteURL());
}

// The file is read and parsed on the serial queue, and the result is handed over on the main
// thread. When the file is missing or does not parse, the lists stay as they were and
// countriesLoaded() is not emitted.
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
        // Posted to the application object and not to the context, which may be gone by now; the
        // guarded pointer is tested on the main thread, where the fields are also written.
        QMetaObject::invokeMethod(qApp, [self, table = *table] {
            if (!self)
                return;
            self->m_countrys = table.countrys;
            self->m_countryInfo = table.countryInfo;
            Q_EMIT self->countriesLoaded();
        });
    });
}

void AppContext::setLoginItemSwitch(LoginItemSwitch *loginItem)
{
    // Posted changes hold the old switch as a raw pointer, so they must have ended before the
    // caller may delete it.
    m_loginItemQueue->drain();
    m_loginItem = loginItem;
}

void AppContext::setOpenAtLogin(std::optional<bool> enabled)
{
    LoginItemSwitch *item = m_loginItem;
    if (!item)
        return;
    // The counter is touched on the main thread only; the queue carries a copy. If a refresh is
    // call 1 and the user's change is call 2, the answer of call 1 finds the counter at 2 and is
    // dropped.
    const quint64 call = ++m_openAtLoginCalls;
    m_loginItemQueue->post([this, item, enabled, call] {
        if (enabled && !item->setEnabled(*enabled))
            qCWarning(lcContext) << "open at login could not be changed";
        // Read back even after a failed change, so that what is sent is the real state and not the
        // wished one.
        const bool now = item->isEnabled();
        // Sent after the newest call, also unchanged: a switch the user just turned on falls back at once
        // when the registration failed or no helper would start. The queue ends before the context does.
        QMetaObject::invokeMethod(this, [this, now, call] {
            if (call == m_openAtLoginCalls)
                launchStart.send(now);
        });
    });
}

QString AppContext::appVersion() const
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

QString AppContext::deviceId()
{
    return m_deviceId.value(ServiceEnvironment::isProduction());
}

void AppContext::removeDeviceId()
{
    m_deviceId.remove();
}

void AppContext::openSystemSettings(const QString &urlText, const std::function<void(bool)> &completion)
{
    // Strict parsing refuses malformed text instead of repairing it. Only the scheme of a refused
    // URL goes to the log, not the rest of its text.
    const QUrl url(urlText, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCInfo(lcContext) << "not opened (only web pages can be opened):" << url.scheme();
        return;
    }
    // With no opener installed this is false, and the completion is told so.
    const bool opened = m_urlOpener && m_urlOpener(url);
    if (completion)
        completion(opened);
}

void AppContext::deleteObject(const QString &uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    // The scheme is checked as well because plain text such as "abc" parses as a valid relative
    // URL.
    if (!url.isValid() || url.scheme().isEmpty() || !m_objectDeleter)
        return;
    m_objectDeleter(url);
}

// --- Links -------------------------------------------------------------------------------------------

void AppContext::setSecretStore(SecretStore *secrets)
{
    // The record store keeps a reference to the secret store it was built with, so a new one has
    // to be built whenever the secret store changes.
    m_secrets = secrets ? secrets : m_ownSecrets.get();
    m_records = std::make_unique<LoginRecordStore>(m_defaults.groupStorage(), *m_secrets);
}

void AppContext::setServiceClient(ServiceClientLink *client)
{
    m_client = client ? client : m_ownClient.get();
}

void AppContext::setUserStore(UserStoreLink *store)
{
    m_userStore = store ? store : m_ownUserStore.get();
}

void AppContext::setManagers(ShellManagers *managers)
{
    m_managers = managers ? managers : m_ownManagers.get();
}

void AppContext::setCommentOnStar(CommentOnStarLink *commentOnStar)
{
    m_commentOnStar = commentOnStar ? commentOnStar : m_ownCommentOnStar.get();
}

// --- Start and app state -------------------------------------------------------------------------------

const QStringList AppContext::ignoreWindows = {
    QStringLiteral("pinWindow"),     QStringLiteral("orbelBar"),     QStringLiteral("iconBar"),
    QStringLiteral("KSAppHomeView"), QStringLiteral("KSSignInView"), QStringLiteral("Auxiliary"),
};

// Runs once; later calls return at the first test. The text tools and quick ask start before the
// settings are looked at, so they also run without group settings, while finishStart() is then not
// reached and m_appInitAble stays false.
void AppContext::start()
{
    if (m_started)
        return;
    m_started = true;
    updateAppState(std::nullopt);
    m_managers->startTextTools();
    m_managers->startQuickAsk();

    SettingsStore *suite = m_defaults.groupStorage();
    if (!suite) {
        qCWarning(lcContext) << "no app-group settings: sign-in handling stays off";
        return;
    }
    suite->setValue(SettingsKeys::orbelVersion, appVersion());
    suite->synchronize();
    // Without a current user there is no sign-in to restore, so the start is finished without
    // asking for the record.
    if (!m_userStore->currentUserRegisterType()) {
        finishStart(*suite);
        return;
    }
    // The stored record's secrets come from the keyring: the rest of the start follows its answer, so the
    // token adapter never starts without the stored sign-in.
    QPointer<AppContext> self(this);
    loadUserLoginInfo([self, suite](const std::optional<SignInRecord> &record) {
        if (!self)
            return;
        // The record is set and pushed before finishStart() installs the token adapter.
        // refreshLogin() only queues applyLoginInfo(), so the authorization is set on a later
        // turn, after the adapter is in place.
        self->m_userLoginInfo = record;
        self->m_defaults.setCurrentUserId(record ? std::optional(record->id()) : std::nullopt);
        self->pushSignInState();
        self->refreshLogin();
        self->finishStart(*suite);
    });
}

// Second half of the start, reached either directly or once the stored record has been read. The
// flag goes first because the client is told its value on the next line, and because signOut()
// reads it to know whether the settings are being observed.
void AppContext::finishStart(SettingsStore &suite)
{
    m_appInitAble = true;
    pushSignInState();
    m_client->installTokenAdapter();
    if (appstate.value() == AppState::unknow)
        m_client->touchCompletionEmpty();
    QPointer<AppContext> self(this);
    m_client->sendCompletionEmpty([self](const std::optional<QString> &error) {
        if (!self || !error || !error->contains(QLatin1String("1099")))
            return;
        // Sent to the subject only, not written to the settings: the next updateAppState() reads
        // the stored number again and replaces it. The login state is then sent again with an
        // unchanged value.
        self->appstate.send(AppState::unbing);
        self->loginState.send(self->loginState.value());
    });
    m_client->setErrorCallback([self](const RequestFailure &failure) {
        if (self)
            self->handleRequestError(failure);
    });

    // Queued, so the handler runs on a later turn, after the code that wrote the setting has
    // returned. The call below it runs the same handler once for the value already stored, which
    // no change signal would announce.
    connect(&suite, &SettingsStore::valueChanged, this, &AppContext::onSuiteChanged, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this] { onSuiteChanged(SettingsKeys::userLoginInfo); }, Qt::QueuedConnection);
    // The window honours the request a poster attaches (the service client's heading after code 1006).
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
            [this](const QString &name, const QVariant &payload) {
                if (name == QLatin1String("ShowLoginNotificationName"))
                    m_managers->showSignInWindow(ImportLoginInfo::fromPayload(payload));
            });

    // Built from the map loaded in the constructor; until this line the set is empty as an
    // optional, and additions go to the map alone.
    m_textToolBlackListSet = QSet<QString>(m_textToolBlackList.keyBegin(), m_textToolBlackList.keyEnd());
    textToolDisableInfo.subscribe(this, [this](const QVariantMap &info) {
        QMetaObject::invokeMethod(
            this, [this, info] { addToTextToolBlackList(info); }, Qt::QueuedConnection);
    });
    // From here on the effective states are read and sent without changing a switch, so that
    // subscribers start from the stored values.
    setOpenAtLogin(std::nullopt);
    updateTextToolEnabled(std::nullopt);
    orbelEnabled.send({!m_defaults.localStorage().boolValue(SettingsKeys::orbelUnEnabled), false});
    updateTextToolNew(0, true);
}

// A new state is compared with the one in memory and stored only when its number is higher, so a
// lower one merely causes a re-read. A stored number outside 0 to 2, such as 7, counts as unknow.
// The client is told only when the state really changed, and after the subject has its new value.
void AppContext::updateAppState(std::optional<AppState> state)
{
    SettingsStore &local = m_defaults.localStorage();
    if (state && int(*state) > int(appstate.value()))
        local.setValue(SettingsKeys::appStateKey, int(*state));
    const int stored = local.intValue(SettingsKeys::appStateKey);
    const AppState now = (stored >= 0 && stored <= 2) ? AppState(stored) : AppState::unknow;
    if (now != appstate.value()) {
        appstate.send(now);
        pushSignInState();
    }
}

void AppContext::closeOtherWindows()
{
    // Queued on the context: the call that asks for it returns first, and the request lapses if
    // the context is destroyed before then.
    QMetaObject::invokeMethod(
        this, [this] { m_managers->closeWindowsExcept(ignoreWindows); }, Qt::QueuedConnection);
}

void AppContext::saveData()
{
    m_userStore->saveData();
}

void AppContext::presentSignInWindow()
{
    QMetaObject::invokeMethod(
        this, [this] { m_managers->showSignInWindow(std::nullopt); }, Qt::QueuedConnection);
}

// --- Text tools and side bar -----------------------------------------------------------------------------

void AppContext::updateTextToolEnabled(std::optional<bool> value)
{
    // The user's wish and the effective state are kept apart. Switching on without trust stores
    // true, shows the guide and sends false; a later refresh with trust granted then reads the
    // stored true and sends it.
    SettingsStore &local = m_defaults.localStorage();
    const bool trusted = isTrusted();
    if (value) {
        if (*value && !trusted)
            m_managers->showAccessibilityGuide();
        local.setValue(SettingsKeys::textToolLocalSwitch, *value);
        updateTextToolNew(1, false);
        textToolEnabled.send(trusted && *value);
        return;
    }
    if (!trusted) {
        // Logged only on the step from on to off, so repeated refreshes without trust do not count
        // as further closings.
        if (textToolEnabled.value())
            Analytics::log(GAEvent::quick_text_tools_close,
                           QVariantMap{{QStringLiteral("from"), QStringLiteral("external_setting")}});
        textToolEnabled.send(false);
        return;
    }
    textToolEnabled.send(local.boolValue(SettingsKeys::textToolLocalSwitch));
}

// Once the subject holds 1, nothing more is written. At a first start with trust, the call (0,
// true) reads 0 and calls again with (1, false), which stores 1, reads it back and sends it;
// without trust the 0 stays and nothing is sent.
void AppContext::updateTextToolNew(int value, bool onlyReload)
{
    SettingsStore &local = m_defaults.localStorage();
    if (!onlyReload && textToolNew.value() != 1)
        local.setValue(SettingsKeys::textToolNew, value);
    const int stored = local.intValue(SettingsKeys::textToolNew);
    if (stored == 0 && isTrusted()) {
        updateTextToolNew(1, false);
        return;
    }
    if (stored != textToolNew.value())
        textToolNew.send(stored);
}

void AppContext::addToTextToolBlackList(const QVariantMap &info)
{
    const QVariant bundle = info.value(QStringLiteral("bundleId"));
    // A missing key gives an invalid variant and a number another type, so both are turned away
    // here before the text is taken.
    if (bundle.typeId() != QMetaType::QString)
        return;
    const QString bundleId = bundle.toString();
    // A program whose class is unknown is no program: "" would disable every unidentified window.
    if (bundleId.isEmpty())
        return;
    // A program already in the set keeps the name stored for it; the map is changed only for a new
    // one, or while the set has not been built yet.
    if (!m_textToolBlackListSet || !m_textToolBlackListSet->contains(bundleId)) {
        if (info.contains(QStringLiteral("name")))
            m_textToolBlackList.insert(bundleId, info.value(QStringLiteral("name")));
        else
            m_textToolBlackList.remove(bundleId);
    }
    if (m_textToolBlackListSet)
        m_textToolBlackListSet->insert(bundleId);
    m_defaults.localStorage().setValue(SettingsKeys::textToolBlackList, m_textToolBlackList);
    QString shown;
    QDebug(&shown) << info;
    DebugLine::print(QStringLiteral("textToolBlackList change  ") + shown);
}

void AppContext::removeFromTextToolBlackList(const QString &bundleId)
{
    if (m_textToolBlackListSet)
        m_textToolBlackListSet->remove(bundleId);
    m_textToolBlackList.remove(bundleId);
    m_defaults.localStorage().setValue(SettingsKeys::textToolBlackList, m_textToolBlackList);
}

// The setting is stored inverted. Passing false writes true under the key and sends (false, true);
// passing nothing sends the stored state with false as its second part.
void AppContext::updateSidebarEnabled(std::optional<bool> value)
{
    SettingsStore &local = m_defaults.localStorage();
    if (value) {
        local.setValue(SettingsKeys::orbelUnEnabled, !*value);
        orbelEnabled.send({!local.boolValue(SettingsKeys::orbelUnEnabled), true});
        return;
    }
    orbelEnabled.send({!local.boolValue(SettingsKeys::orbelUnEnabled), false});
}

void AppContext::reloadOnActivation()
{
    // Open at login and the trust check can both change outside the program, so they are read
    // again whenever it comes to the front.
    setOpenAtLogin(std::nullopt);
    updateTextToolEnabled(std::nullopt);
}

// --- Sign-in record and login state ------------------------------------------------------------------------

void AppContext::saveUserLoginInfo(const std::optional<SignInRecord> &record)
{
    m_records->save(record);
}

void AppContext::loadUserLoginInfo(std::function<void(const std::optional<SignInRecord> &)> done) const
{
    m_records->load(std::move(done));
}

void AppContext::onSuiteChanged(const QString &key)
{
    // The signal reports every key of the group settings; only the sign-in record matters here.
    if (key != SettingsKeys::userLoginInfo || !m_defaults.groupStorage())
        return;
    handleSuiteValue(m_records->storedData());
}

void AppContext::handleSuiteValue(const QByteArray &data)
{
    // Only the newest value counts: one read from the keyring may still be under way.
    const quint64 generation = ++m_suiteGeneration;
    if (data.isEmpty()) {
        // The record was removed (by a sign-out's first step, or by another program): the rest follows.
        // Never a sign-out of its own, which would drop a save still on its way.
        finishSignOut();
        return;
    }
    QPointer<AppContext> self(this);
    m_records->decode(data, [self, generation](const std::optional<SignInRecord> &record) {
        // If record A is still being read when record B is stored, the answer for A carries
        // generation 1 while the field is at 2, and is dropped. A removal raises the generation
        // too, so a late answer cannot bring a signed-out record back.
        if (!self || generation != self->m_suiteGeneration)
            return;
        self->m_userLoginInfo = record;
        self->m_defaults.setCurrentUserId(record ? std::optional(record->id()) : std::nullopt);
        self->pushSignInState();
        self->refreshLogin();
    });
}

void AppContext::pushSignInState()
{
    m_client->setSignInState(m_appInitAble, m_userLoginInfo, appstate.value());
}

// The current user id in the settings is left as it is, so the record passed should belong to the
// same user.
void AppContext::replaceUserLoginInfo(const std::optional<SignInRecord> &record)
{
    m_userLoginInfo = record;
    pushSignInState();
    refreshLogin();
}

void AppContext::refreshLogin()
{
    // Applying is queued while the state is derived at once, so subscribers of loginState run
    // before the user store has taken over the record.
    QMetaObject::invokeMethod(this, &AppContext::applyLoginInfo, Qt::QueuedConnection);
    deriveLoginState();
}

void AppContext::deriveLoginState()
{
    AppLoginState derived = AppLoginState::unLogin;
    if (m_userLoginInfo)
        derived =
            m_userLoginInfo->isDeviceSignIn() ? AppLoginState::deviceLogin : AppLoginState::accountLogin;
    // An unchanged state ends here, so reapplying a record neither sends again nor closes a
    // sign-in window opened since.
    if (derived == loginState.value())
        return;
    if (derived == AppLoginState::accountLogin)
        m_managers->closeSignInWindow();
    loginState.send(derived);
}

// Brings the user store and the client in line with m_userLoginInfo. Both ways, with a record and
// without, end in the same closing step; with a record it is passed to the user store as a
// callback, so it tests whether the context still exists.
void AppContext::applyLoginInfo()
{
    QPointer<AppContext> self(this);
    auto finish = [self] {
        if (!self)
            return;
        // Asked again after the refresh, which may have changed the current user's type.
        const std::optional<QString> type = self->m_userStore->currentUserRegisterType();
        if (!type)
            return;
        if (AIUser::isAccountType(type))
            self->updateAppState(AppState::binged);
        const std::optional<QString> token =
            self->m_userLoginInfo ? self->m_userLoginInfo->token() : std::nullopt;
        // Also called without a token, so that a previous user's authorization does not stay
        // behind after a sign-out.
        self->m_client->setAuthorization(token);
        if (!token)
            return;
        DebugLine::print(QStringLiteral("defaultRobot before"));
        // The context is the timer's receiver, so the announcement lapses if the context is
        // destroyed within that second.
        QTimer::singleShot(1000, self, [self] {
            NotificationCenter::shared().post(QStringLiteral("LoginSuccessNotificationName"));
            GlobalStatus::shared().startTime = Clock::now();
            Q_EMIT self->loginSucceeded();
        });
    };
    if (m_userLoginInfo) {
        m_userStore->refreshUser(*m_userLoginInfo, finish);
        return;
    }
    // The current user is turned into a guest of type "device"; when there is none, nothing is
    // written.
    if (m_userStore->currentUserRegisterType()) {
        m_userStore->setCurrentUserRegisterType(QStringLiteral("device"));
        m_userStore->saveData();
    }
    // Also clears stored data that decoded to no record. If the removal comes back through
    // onSuiteChanged() as empty data, finishSignOut() finds no record in memory and returns, which
    // ends the round.
    m_records->removeStoredData();
    finish();
}

void AppContext::signOut()
{
    if (m_defaults.groupStorage()) {
        // The suite is emptied at once (saves under way are dropped) while the keyring forgets the secrets in
        // its own time. When the suite held the record, its observation runs the rest on the next turn.
        const bool stored = !m_records->storedData().isEmpty();
        // A save still waiting for its secrets is not in the settings yet, so it is asked for
        // separately; otherwise it could store the record after the sign-out.
        if (stored || m_records->recordPending())
            m_records->save(std::nullopt);
        // Before finishStart() nobody observes the settings, so the rest must then run directly
        // below.
        if (stored && m_appInitAble)
            return;
    }
    finishSignOut();
}

void AppContext::finishSignOut()
{
    // Makes a second call harmless, such as the observer's after a direct one.
    if (!m_userLoginInfo)
        return;
    // The type must be read before refreshLogin(), whose queued step sets it to "device".
    if (m_userStore->currentUserRegisterType() == QStringLiteral("oauth2"))
        m_managers->identitySignOut();
    m_client->dropSharedHeaders();
    saveData();
    m_client->cancelAllRequests();
    m_userLoginInfo.reset();
    m_defaults.setCurrentUserId(std::nullopt);
    // Pushed after the record is reset, so the client is told that no one is signed in.
    pushSignInState();
    m_client->touchCompletionEmpty();
    refreshLogin();
    QMetaObject::invokeMethod(
        this, [this] { m_managers->resetSelections(); }, Qt::QueuedConnection);
}

// Every failure is logged, but only codes 1001, 1002 and 1006 can sign the user out. That decision
// is queued to the context's thread, where the record may be read.
void AppContext::handleRequestError(const RequestFailure &failure)
{
    Analytics::log(GAEvent::Network_error, QVariantMap{{QStringLiteral("error"), failure.description}});
    if (failure.code != 1001 && failure.code != 1002 && failure.code != 1006)
        return;
    QPointer<AppContext> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, failure] {
            if (!self)
                return;
            const std::optional<QString> current =
                self->m_userLoginInfo ? self->m_userLoginInfo->token() : std::nullopt;
            // A request sent with token A that fails after the user signed in again with token B
            // must not end the new session. A failure without a request has no token to compare
            // and goes on to the sign-out.
            if (failure.hasRequest && failure.authorization != current) {
                qCInfo(lcContext) << "sign-in error" << failure.code << "for an older token: ignored";
                return;
            }
            self->signOut();
        },
        Qt::QueuedConnection);
}
