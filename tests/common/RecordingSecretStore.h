#pragma once

#include "Foundation/MemorySecretStore.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

// A keyring that keeps its secrets in memory (`kept`), records every call ("read key", "write key",
// "remove key") and answers each one `delayMs` later on the calling thread's loop, as a desktop keyring
// answers later. `answer` turns it into a keyring that refuses every call (as when none is running) or
// one that never answers.
class RecordingSecretStore : public SecretStore
{
public:
    enum class Answer { Keeps, Refuses, Never };

    explicit RecordingSecretStore(int delayMs = 30)
        : m_delayMs(delayMs)
    {}

    void read(const QString &key, ReadDone done) override
    {
        calls.append(QStringLiteral("read ") + key);
        later([this, key, done] {
            if (answer == Answer::Refuses)
                done(std::nullopt);
            else
                kept.read(key, done);
        });
    }
    void write(const QString &key, const QByteArray &value, WriteDone done) override
    {
        calls.append(QStringLiteral("write ") + key);
        later([this, key, value, done] {
            if (answer == Answer::Refuses)
                done(false);
            else
                kept.write(key, value, done);
        });
    }
    void remove(const QString &key, RemoveDone done) override
    {
        calls.append(QStringLiteral("remove ") + key);
        later([this, key, done] {
            if (answer == Answer::Refuses)
                done();
            else
                kept.remove(key, done);
        });
    }

    MemorySecretStore kept;
    QStringList calls;
    Answer answer = Answer::Keeps;

private:
    void later(std::function<void()> reply)
    {
        if (answer != Answer::Never)
            QTimer::singleShot(m_delayMs, &m_context, std::move(reply));
    }

    int m_delayMs;
    QObject m_context;
};
