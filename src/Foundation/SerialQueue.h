#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>

// A named queue that runs posted work one item at a time, in order, on a thread of its own.
// Stands in for the design's serial dispatch queues ("AppContext.queue", "TokenAdapter.login", ...).
class SerialQueue : public QObject
{
    Q_OBJECT
public:
    explicit SerialQueue(const QString &name, QObject *parent = nullptr);
    ~SerialQueue() override;

    QString name() const { return m_name; }

    // Runs `work` on the queue's thread after everything posted before it.
    void post(std::function<void()> work);

    // An object that lives on the queue's thread: a context for connect() and invokeMethod().
    QObject *context() const { return m_context; }

    bool isCurrent() const { return QThread::currentThread() == &m_thread; }

    // Blocks until every item posted so far has run. For shutdown and tests; never call it from the queue.
    void drain();

private:
    QString m_name;
    QThread m_thread;
    QObject *m_context;
};
