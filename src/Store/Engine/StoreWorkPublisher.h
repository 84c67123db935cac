#pragma once

#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/StoreError.h"

#include <QMutex>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// Runs one piece of store work on a context's own thread and hands its outcome to subscribers there:
// first a call that the subscription exists, then the value or the failure. Each subscription runs the work
// once; one that arrives while a run is queued or running joins that run. Once a run has failed, every later
// subscriber receives that first failure (the work still runs). When the context is gone (before the
// subscription, or before its queued run), the subscribers receive the failure contextGone().
template <class Value> class StoreWorkPublisher
{
public:
    using Outcome = std::variant<Value, StoreError>;
    using Work = std::function<Outcome(ManagedObjectContext &)>;
    struct Subscriber
    {
        std::function<void()> receiveSubscription;
        std::function<void(const Value &)> receiveValue;
        std::function<void(const StoreError &)> receiveFailure;
    };

    StoreWorkPublisher(ManagedObjectContext *context, Work work)
        : m_state(std::make_shared<State>())
    {
        m_state->context = context;
        m_state->work = std::move(work);
    }

    static StoreError contextGone()
    {
        return {1, QStringLiteral("StoreWorkPublisher"), QStringLiteral("the store context is gone")};
    }

    void subscribe(Subscriber subscriber) const
    {
        const std::shared_ptr<State> state = m_state;
        {
            QMutexLocker lock(&state->mutex);
            state->waiting.append(std::move(subscriber));
            if (++state->subscriptions > 1)
                return;
        }
        ManagedObjectContext *context = state->context;
        if (!context) {
            answer(*state, contextGone(), std::nullopt);
            return;
        }
        // A context destroyed before the run drops the queued run with it: its subscribers still hear.
        state->gone = QObject::connect(context, &QObject::destroyed,
                                       [state] { answer(*state, contextGone(), std::nullopt); });
        context->perform([state] {
            QObject::disconnect(state->gone);
            const Outcome outcome = state->work(*state->context);
            if (const StoreError *failure = std::get_if<StoreError>(&outcome))
                answer(*state, *failure, std::nullopt);
            else
                answer(*state, std::nullopt, std::get<Value>(outcome));
        });
    }

private:
    struct State;

    // Hands the run's outcome to every waiting subscriber; after a failure, later runs report that first
    // failure.
    static void answer(State &state, const std::optional<StoreError> &error,
                       const std::optional<Value> &value)
    {
        QList<Subscriber> subscribers;
        std::optional<StoreError> failure;
        {
            QMutexLocker lock(&state.mutex);
            if (error && !state.failure)
                state.failure = error;
            failure = state.failure;
            subscribers.swap(state.waiting);
            state.subscriptions = 0;
        }
        for (const Subscriber &s : std::as_const(subscribers)) {
            if (s.receiveSubscription)
                s.receiveSubscription();
            if (failure && s.receiveFailure)
                s.receiveFailure(*failure);
            else if (!failure && s.receiveValue)
                s.receiveValue(*value);
        }
    }

    struct State
    {
        QMutex mutex;
        qint64 subscriptions = 0;
        QList<Subscriber> waiting;
        std::optional<StoreError> failure;
        QPointer<ManagedObjectContext> context;
        QMetaObject::Connection gone;
        Work work;
    };
    std::shared_ptr<State> m_state;
};

// Hands on the record that the work returns (or nullptr).
template <class T> using CDSavePublisher = StoreWorkPublisher<T *>;
// Reports only that the work has run.
using CDVPublisher = StoreWorkPublisher<std::monostate>;
