#pragma once

#include "Foundation/PassthroughSubject.h"

// Holds a current value: a new observer gets it at once, then every value sent later (also when it equals
// the current one). Main thread only.
template <typename T> class CurrentValueSubject
{
public:
    using Observer = typename PassthroughSubject<T>::Observer;

    explicit CurrentValueSubject(T initial)
        : m_value(std::move(initial))
    {}

    const T &value() const { return m_value; }

    int subscribe(QObject *context, Observer observer)
    {
        const T current = m_value;
        observer(current);
        return m_stream.subscribe(context, std::move(observer));
    }

    void unsubscribe(int id) { m_stream.unsubscribe(id); }

    void send(const T &value)
    {
        m_value = value;
        m_stream.send(value);
    }

private:
    T m_value;
    PassthroughSubject<T> m_stream;
};
