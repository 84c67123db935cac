#pragma once

#include "App/Coredata/Engine/ManagedObjectContext.h"
#include "App/Coredata/Engine/StoreError.h"

#include <QMutex>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// Runs one piece of store work on a context's own thread and hands its outcome to subscribers there:
// first a call that the subscription exists, then the value or the failure. Each subscription runs the work
// once; one that arrives while a run is queued or running joins that run. Once a run has failed, every later
// subscriber receives that first failure (the work still runs).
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

    void subscribe(Subscriber subscriber) const
    {
        const std::shared_ptr<State> state = m_state;
        {
            QMutexLocker lock(&state->mutex);
            state->waiting.append(std::move(subscriber));
            if (++state->subscriptions > 1)
                return;
        }
        if (!state->context)
            return;
        state->context->perform([state] {
            if (!state->context)
                return;
            const Outcome outcome = state->work(*state->context);
            QList<Subscriber> subscribers;
            std::optional<StoreError> failure;
            {
                QMutexLocker lock(&state->mutex);
                if (std::holds_alternative<StoreError>(outcome) && !state->failure)
                    state->failure = std::get<StoreError>(outcome);
                failure = state->failure;
                subscribers.swap(state->waiting);
                state->subscriptions = 0;
            }
            for (const Subscriber &s : std::as_const(subscribers)) {
                if (s.receiveSubscription)
                    s.receiveSubscription();
                if (failure && s.receiveFailure)
                    s.receiveFailure(*failure);
                else if (!failure && s.receiveValue)
                    s.receiveValue(std::get<Value>(outcome));
            }
        });
    }

private:
    struct State
    {
        QMutex mutex;
        qint64 subscriptions = 0;
        QList<Subscriber> waiting;
        std::optional<StoreError> failure;
        QPointer<ManagedObjectContext> context;
        Work work;
    };
    std::shared_ptr<State> m_state;
};

// Hands on the record that the work returns (or nullptr).
template <class T> using CDSavePublisher = StoreWorkPublisher<T *>;
// Reports only that the work has run.
using CDVPublisher = StoreWorkPublisher<std::monostate>;
