/*
 * Keeps the signed-in user's account details, prompts, prompt order and contacts up to date. A
 * login-state change or a sync notification leads to run(), which marks the command as loading,
 * waits for the settled hook if there is one, and calls start(). The outcome comes back through
 * finish(), which schedules retries and periodic runs. Callbacks carry the epoch they were made
 * in, and resetCommandStates() raises it, so answers and timers from before a reset do nothing.
 */
#include "App/UserData/UserDataManager.h"

#include "App/AppContext.h"
#include "Foundation/Log/DebugLine.h"
#include "Foundation/NotificationCenter.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/UserEndpoints.h"
#include "Service/UserLogin.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"

#include <QMetaEnum>
#include <QTimer>

namespace {
constexpr UserDataManager::Command allCommands[] = {
    UserDataManager::Command::accountInfo, UserDataManager::Command::quickPrompt,
    UserDataManager::Command::contactList, UserDataManager::Command::promptOrder};

// A refused account token (no guest sign-in allowed) is not retried: trying again cannot help.
bool isInvalidToken(const RequestError &error)
{
    return error.kind == RequestError::Kind::adaptation &&
           error.tokenError == TokenError::invalidToken;
}
} // namespace

UserDataManager::UserDataManager(AppContext &context, PersistenceController &store, Steps steps, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_store(store)
    , m_steps(std::move(steps))
    , m_scheduler([this](int delayMs, std::function<void()> work) {
        // The timer is bound to this object, so work still waiting when the manager is destroyed
        // never runs.
        QTimer::singleShot(delayMs, this, std::move(work));
    })
{}

UserDataManager::~UserDataManager()
{
    stopObserving();
}

QString UserDataManager::commandName(Command command)
{
    return QString::fromLatin1(QMetaEnum::fromType<Command>().valueToKey(int(command)));
}

void UserDataManager::startObserving()
{
    // Does nothing without a user or while already observing, so a change of user needs
    // restartObserving().
    AIUser *user = m_store.currentUser();
    if (!user || m_subscriptions)
        return;
    m_user = user;
    // Context object of both subscriptions below. It also marks that observing is on, so it must
    // be null whenever observing is off.
    m_subscriptions = new QObject(this);
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, m_subscriptions,
            [this](const QString &name, const QVariant &payload) {
                if (name == syncNotificationName)
                    handleSyncNotification(payload);
            });
    // The subject hands over its current state at once; equal states sent again are dropped here.
    m_lastState.reset();
    m_context.loginState.subscribe(m_subscriptions, [this](const AppLoginState &state) {
        if (m_lastState == state)
            return;
        m_lastState = state;
        handleLoginStateChange(state);
    });
}

void UserDataManager::stopObserving()
{
    // Deleting the context object disconnects the notification handler; clearing the pointer lets
    // startObserving() work again.
    delete m_subscriptions;
    m_subscriptions = nullptr;
    m_user = nullptr;
}

void UserDataManager::restartObserving()
{
    // The reset must come before startObserving(), because subscribing can start a refresh at
    // once. A reset after it would raise the epoch and discard that refresh's answers.
    stopObserving();
    resetCommandStates();
    startObserving();
}

void UserDataManager::resetCommandStates()
{
    m_states.clear();
    m_failedTimes.clear();
    m_periodic.clear();
    // Cancels what is in flight without tracking it: callbacks holding the old number find a
    // mismatch and return.
    ++m_epoch;
}

// Goes through the notification rather than run(), so the request has no effect unless this
// manager is observing the current user.
void UserDataManager::requestSync(Command command)
{
    askFor(m_store.currentUser(), command);
}

void UserDataManager::askFor(AIUser *user, Command command)
{
    NotificationCenter::shared().post(syncNotificationName,
                                      QVariantMap{{QStringLiteral("user"), QVariant::fromValue<QObject *>(user)},
                                                  {QStringLiteral("command"), QVariant::fromValue(command)}});
}

int UserDataManager::periodSeconds(double updatePrompt)
{
    if (!(updatePrompt > minPeriodSeconds)) // NaN too
        return minPeriodSeconds;
    // The upper bound is tested before the cast, as converting a double too large for int is
    // undefined. Fractions are cut off.
    return updatePrompt < maxPeriodSeconds ? int(updatePrompt) : maxPeriodSeconds;
}

void UserDataManager::handleSyncNotification(const QVariant &payload)
{
    const QVariantMap map = payload.toMap();
    const QVariant command = map.value(QStringLiteral("command"));
    // Only this user's requests, and only a command itself (not its name as text).
    if (!m_user || map.value(QStringLiteral("user")).value<QObject *>() != m_user.data() ||
        command.metaType() != QMetaType::fromType<Command>())
        return;
    run(command.value<Command>());
}

void UserDataManager::handleLoginStateChange(AppLoginState state)
{
    // The state only: the record holds the token.
    DebugLine::print(QStringLiteral("loginState: ") + AppLoginStates::rawValue(state));
    if (state == AppLoginState::unLogin)
        return;
    const std::optional<SignInRecord> &record = m_context.userLoginInfo();
    const std::optional<QString> token = record ? record->token() : std::nullopt;
    // Without a token there is nothing to authorize with, so no refresh starts.
    if (!token)
        return;
    // The token is handed over before the refresh, so that it is in place when the first step
    // starts.
    if (m_steps.setAuthorization)
        m_steps.setAuthorization(*token);
    refreshUserData();
}

// Starts three commands directly, without notifications. The prompt order is left out because
// finish() asks for it once the quick prompts have succeeded.
void UserDataManager::refreshUserData()
{
    if (!m_store.currentUser())
        return;
    run(Command::accountInfo);
    run(Command::quickPrompt);
    run(Command::contactList);
}

bool UserDataManager::begin(Command command)
{
    // A step asked for while it runs is dropped.
    if (state(command) == State::loading)
        return false;
    m_states.insert(command, State::loading);
    return true;
}

void UserDataManager::run(Command command)
{
    // The user is checked before begin(), otherwise a command could stay marked as loading with
    // nothing running to clear it.
    if (!m_store.currentUser() || !begin(command))
        return;
    if (!m_steps.whenSettled) {
        start(command);
        return;
    }
    // The command already counts as loading while it waits here, so repeated requests in the
    // meantime are dropped. After a reset the waiting start does nothing.
    const int epoch = m_epoch;
    QPointer<UserDataManager> self(this);
    m_steps.whenSettled([self, command, epoch] {
        if (self && epoch == self->m_epoch)
            self->start(command);
    });
}

void UserDataManager::start(Command command)
{
    AIUser *user = m_store.currentUser();
    // The user can go away during the wait. Removing the loading mark lets a later request run the
    // command again.
    if (!user) {
        m_states.remove(command);
        return;
    }
    const int epoch = m_epoch;
    QPointer<UserDataManager> self(this);
    // Each step must call this when it ends, or its command stays loading and further requests for
    // it are dropped until a reset.
    Done done = [self, command, epoch](const std::optional<Failure> &failure) {
        if (self && epoch == self->m_epoch)
            self->finish(command, failure);
    };
    switch (command) {
    // The account step handles its own network reply and does not use `done`.
    case Command::accountInfo:
        updateAccountInfo();
        return;
    case Command::quickPrompt:
        m_steps.quickPrompt(user, done);
        return;
    case Command::promptOrder:
        m_steps.promptOrder(user, done);
        return;
    case Command::contactList:
        m_steps.contactList(user, done);
        return;
    }
}

// Ends a command's run. Only the quick prompts and the prompt order repeat periodically; account
// details and contacts wait for the next request or login change.
void UserDataManager::finish(Command command, const std::optional<Failure> &failure)
{
    if (failure) {
        handleFailure(command, *failure);
        return;
    }
    m_states.insert(command, State::succeed);
    if (command == Command::quickPrompt) {
        requestSync(Command::promptOrder);
        schedulePeriodic(Command::quickPrompt);
    } else if (command == Command::promptOrder) {
        schedulePeriodic(Command::promptOrder);
    }
}

void UserDataManager::handleFailure(Command command, const Failure &failure)
{
    m_states.insert(command, State::failed);
    // A final failure sets no timer, but the command is no longer loading, so a new request can
    // still run it.
    if (!failure.retry) {
        DebugLine::print(QStringLiteral("error %1: %2 (not retried)").arg(commandName(command), failure.error.domain));
        return;
    }
    DebugLine::print(QStringLiteral("error %1: %2").arg(commandName(command), failure.error.domain));
    const int n = failureCount(command) + 1;
    if (n > maxRetries)
        return;
    const int epoch = m_epoch;
    QPointer<UserDataManager> self(this);
    // The wait grows with the square of the attempt: 1000 ms for n = 1, 4000 ms for n = 2.
    m_scheduler(n * n * 1000, [self, command, n, epoch] {
        if (!self || epoch != self->m_epoch)
            return;
        // The count is stored when the wait ends, not when the failure happens, so a reset during
        // the wait leaves the new epoch's counts alone.
        self->m_failedTimes.insert(command, n);
        // The account step is retried directly and so even when nothing is observed; the others go
        // by notification and lapse once observing has stopped.
        if (command == Command::accountInfo)
            self->run(command);
        else
            self->requestSync(command);
    });
}

void UserDataManager::schedulePeriodic(Command command)
{
    // One pending run per command: a newer schedule replaces the one before.
    const int generation = ++m_periodic[command];
    const int epoch = m_epoch;
    // Without the hook the value is 0, which periodSeconds() raises to the minimum period.
    const int seconds = periodSeconds(m_steps.updatePromptSeconds ? m_steps.updatePromptSeconds() : 0);
    QPointer<UserDataManager> self(this);
    m_scheduler(seconds * 1000, [self, command, generation, epoch] {
        // If run 1 is waiting when run 2 is scheduled, the stored number becomes 2; run 1's timer
        // then finds 2 instead of 1 and does nothing.
        if (self && epoch == self->m_epoch && self->m_periodic.value(command) == generation)
            self->requestSync(command);
    });
}

void UserDataManager::updateAccountInfo()
{
    using Reply = AINetwork::ResultModal<AINetwork::UserLogin::ResultModel>;
    // Taken when the request goes out, so a reply arriving after a reset cannot overwrite the
    // sign-in record.
    const int epoch = m_epoch;
    QPointer<UserDataManager> self(this);
    AINetwork::userInfo()->responseDecodable<Reply>(this, [self, epoch](const RequestResult<Reply> &reply) {
        if (!self || epoch != self->m_epoch)
            return;
        if (!reply.ok()) {
            const bool retry = !isInvalidToken(reply.error());
            self->finish(Command::accountInfo, Failure{AINetwork::nsErrorFromRequestError(reply.error()), retry});
            return;
        }
        // The reply's code is not judged; its token is dropped: the present one stays (none without a record).
        AINetwork::UserLogin::ResultModel profile = reply.value().data;
        const std::optional<SignInRecord> &present = self->m_context.userLoginInfo();
        profile.token.reset();
        // The record is rebuilt through JSON so that the present token can be copied over in its
        // stored form. This has to be finished before the replacement below, since `present`
        // refers to the context's own record.
        QJsonObject json = profile.toJson();
        if (present && present->hasToken())
            json.insert(QStringLiteral("token"), present->toJson().value(QLatin1String("token")));
        else
            json.remove(QStringLiteral("token"));
        // Set before the record is replaced, so that an account request made in response to the
        // new record is not dropped as still loading.
        self->m_states.insert(Command::accountInfo, State::succeed);
        self->m_context.replaceUserLoginInfo(SignInRecord::fromJson(json));
    });
}
