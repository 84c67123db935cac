#pragma once

#include "App/Login/AppLoginState.h"
#include "Service/Pipeline/ServiceError.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class AIUser;
class AppContext;
class PersistenceController;

// Keeps the signed-in user's data in step with the service, silently: once a sign-in with a token is in
// effect, the token goes into the common header and the account's profile, prompts and bots are fetched; the
// prompt order follows each prompt sync; prompts and order come again on their own schedule. Each step is
// one command with a state; a failed step is retried 1, 4, 9 and 16 s after its first to fourth failure (at
// most four retries per command and user record); a refused account token and an answer with a service code
// are never retried. Main thread: the steps are the subsystems' own runs, which keep their store work off it.
class UserDataManager : public QObject
{
    Q_OBJECT
public:
    enum class Command { accountInfo, quickPrompt, contactList, promptOrder };
    Q_ENUM(Command)
    enum class State { normal, loading, succeed, failed };
    Q_ENUM(State)

    // Why a step failed, and whether trying again may help.
    struct Failure
    {
        ServiceError error;
        bool retry = true;
    };
    using Done = std::function<void(const std::optional<Failure> &failure)>;
    // The steps other than the profile: the subsystems' runs for `user`.
    struct Steps
    {
        std::function<void(AIUser *user, Done done)> quickPrompt;
        std::function<void(AIUser *user, Done done)> promptOrder;
        std::function<void(AIUser *user, Done done)> contactList;
        // The header every service request carries ("Authorization").
        std::function<void(const QString &token)> setAuthorization;
        // "AppRemoteConfig.updatePrompt" in seconds (0 when absent), as stored.
        std::function<double()> updatePromptSeconds;
        // Holds a step until the program may do background work (start-up has settled); none runs it now.
        std::function<void(std::function<void()> step)> whenSettled;
    };
    using Scheduler = std::function<void(int delayMs, std::function<void()> work)>;

    static constexpr int maxRetries = 4;
    static constexpr int minPeriodSeconds = 1800;
    // A week: the timers count milliseconds in 32 bits (about 24.8 days at most).
    static constexpr int maxPeriodSeconds = 7 * 86400;
    static inline const QString syncNotificationName = QStringLiteral("user.data.sync.add");

    UserDataManager(AppContext &context, PersistenceController &store, Steps steps, QObject *parent = nullptr);
    ~UserDataManager() override;

    // Timers on the main loop unless a test steps its own.
    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }

    // Follows the store's current user: its sync requests and the login state (the current state at once).
    // Nothing without a current user.
    void startObserving();
    // Another record became the current user: the old subscriptions end, the bookkeeping starts afresh.
    void restartObserving();
    // Asks for one step for the store's current user (through "user.data.sync.add").
    void requestSync(Command command);
    // Asks the manager of `user` for one step, from anywhere in the program.
    static void askFor(AIUser *user, Command command);
    void resetCommandStates();

    State state(Command command) const { return m_states.value(command, State::normal); }
    int failureCount(Command command) const { return m_failedTimes.value(command, 0); }
    // The seconds between periodic prompt and order syncs: the stored number within [min, max]; a value an
    // earlier version stored out of that range counts as its nearest end.
    static int periodSeconds(double updatePrompt);

    static QString commandName(Command command);

private:
    void stopObserving();
    void handleLoginStateChange(AppLoginState state);
    void handleSyncNotification(const QVariant &payload);
    void refreshUserData();
    void run(Command command);
    // Runs a step marked as loading by run().
    void start(Command command);
    bool begin(Command command);
    void finish(Command command, const std::optional<Failure> &failure);
    void handleFailure(Command command, const Failure &failure);
    void schedulePeriodic(Command command);
    void updateAccountInfo();

    AppContext &m_context;
    PersistenceController &m_store;
    Steps m_steps;
    Scheduler m_scheduler;
    QPointer<AIUser> m_user;
    QObject *m_subscriptions = nullptr; // the current user's subscriptions live and die with it
    std::optional<AppLoginState> m_lastState;
    QHash<Command, State> m_states;
    QHash<Command, int> m_failedTimes;
    // Bumped by each reset: work scheduled for an earlier user record does nothing.
    int m_epoch = 0;
    // Bumped by each schedule of a periodic run: only the newest one runs.
    QHash<Command, int> m_periodic;
};

