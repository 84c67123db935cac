#pragma once

#include "Foundation/MemorySecretStore.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

// A keyring that keeps its secrets in memory (`kept`), records every call ("read key", "write key",
// "remove key") and answers each one `delayMs` later on the calling thread's loop, as a desktop keyring
// answers later.
class RecordingSecretStore : public SecretStore
{
public:
    explicit RecordingSecretStore(int delayMs = 30)
        : m_delayMs(delayMs)
    {}

    void read(const QString &key, ReadDone done) override
    {
        calls.append(QStringLiteral("read ") + key);
        later([this, key, done] { kept.read(key, done); });
    }
    void write(const QString &key, const QByteArray &value, WriteDone done) override
    {
        calls.append(QStringLiteral("write ") + key);
        later([this, key, value, done] { kept.write(key, value, done); });
    }
    void remove(const QString &key, RemoveDone done) override
    {
        calls.append(QStringLiteral("remove ") + key);
        later([this, key, done] { kept.remove(key, done); });
    }

    MemorySecretStore kept;
    QStringList calls;

private:
    void later(std::function<void()> answer) { QTimer::singleShot(m_delayMs, &m_context, std::move(answer)); }

    int m_delayMs;
    QObject m_context;
};
