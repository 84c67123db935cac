#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>

#include <functional>

// Passes every sent value to its observers, keeping none. An observer lives as long as its context object
// (or until unsubscribe). Main thread only.
template <typename T> class PassthroughSubject
{
public:
    using Observer = std::function<void(const T &)>;

    int subscribe(QObject *context, Observer observer)
    {
        const int id = m_nextId++;
        m_observers.insert(id, Entry{QPointer<QObject>(context), context != nullptr, std::move(observer)});
        return id;
    }

    void unsubscribe(int id) { m_observers.remove(id); }

    void send(const T &value)
    {
        // Observers may subscribe or unsubscribe while being called: walk a copy.
        const auto observers = m_observers;
        for (auto it = observers.cbegin(); it != observers.cend(); ++it) {
            if (it->hasContext && !it->context) {
                m_observers.remove(it.key());
                continue;
            }
            if (m_observers.contains(it.key()))
                it->observer(value);
        }
    }

private:
    struct Entry
    {
        QPointer<QObject> context;
        bool hasContext;
        Observer observer;
    };
    QMap<int, Entry> m_observers;
    int m_nextId = 1;
};
