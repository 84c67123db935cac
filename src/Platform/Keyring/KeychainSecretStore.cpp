/*
 * Reads, writes and removes keyring entries without blocking; each result arrives later through a
 * callback. The three operations build a job and hand it to run(), which turns the job's end or a
 * timeout into one answer. Values whose write failed live in m_memory, and read() looks there
 * first. The callbacks use m_answers as their context, so Qt drops those still pending when it is
 * destroyed.
 */
#include "Platform/Keyring/KeychainSecretStore.h"

#include <QLoggingCategory>
#include <QTimer>

#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcKeyring, "orbel.platform.keyring")

namespace {
const QString kService = QStringLiteral("Orbel");
} // namespace

KeychainSecretStore::KeychainSecretStore(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{}

void KeychainSecretStore::noteFallback(const QString &why)
{
    if (m_warned)
        return;
    m_warned = true;
    qCWarning(lcKeyring).noquote() << "no keyring (" << why << "): the sign-in is kept for this run only";
}

// Calls `finish` once, with nullopt on success or the reason on failure; a missing entry counts as
// success.
void KeychainSecretStore::run(QKeychain::Job *job,
                              std::function<void(const std::optional<QString> &failure)> finish)
{
    // Shared by the job's answer and the timer's. With a timeout of 3000 ms and a job that ends
    // after 4000, the timer's answer sets it and the job's later one is dropped.
    auto answered = std::make_shared<bool>(false);
    auto answer = [this, answered, finish](const std::optional<QString> &failure) {
        // Queued: an answer never arrives inside the call that asked.
        QMetaObject::invokeMethod(
            &m_answers,
            [answered, finish, failure] {
                if (std::exchange(*answered, true))
                    return;
                finish(failure);
            },
            Qt::QueuedConnection);
    };
    // Direct, because the job deletes itself after finishing and its error has to be read while it
    // still exists.
    QObject::connect(
        job, &QKeychain::Job::finished, &m_answers,
        [answer](QKeychain::Job *finished) {
            const QKeychain::Error error = finished->error();
            answer(error == QKeychain::NoError || error == QKeychain::EntryNotFound
                       ? std::nullopt
                       : std::optional(finished->errorString()));
        },
        Qt::DirectConnection);
    // The timeout only ends the wait: the job is not cancelled and may still change the keyring
    // later.
    QTimer::singleShot(m_timeoutMs, &m_answers,
                       [answer] { answer(QStringLiteral("the keyring did not answer")); });
    job->setAutoDelete(true);
    job->start();
}

void KeychainSecretStore::read(const QString &key, ReadDone done)
{
    if (const std::optional<QByteArray> kept = m_memory.value(key)) {
        // Queued like a keyring answer, so the caller sees the same order of events whichever
        // place the value comes from.
        QMetaObject::invokeMethod(
            &m_answers, [done, kept] { done(kept); }, Qt::QueuedConnection);
        return;
    }
    auto *job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    auto value = std::make_shared<std::optional<QByteArray>>();
    // Connected before run() adds its own slot, and direct slots run in connection order, so the
    // value is filled before the answer is queued. By the time `finish` runs the job may be gone,
    // hence the shared copy.
    QObject::connect(
        job, &QKeychain::Job::finished, &m_answers,
        [value](QKeychain::Job *finished) {
            if (finished->error() == QKeychain::NoError)
                *value = static_cast<QKeychain::ReadPasswordJob *>(finished)->binaryData();
        },
        Qt::DirectConnection);
    run(job, [this, done, value](const std::optional<QString> &failure) {
        if (failure)
            noteFallback(*failure);
        // Both a failure and a missing entry give nullopt; only the failure is logged.
        if (done)
            done(failure ? std::nullopt : *value);
    });
}

void KeychainSecretStore::write(const QString &key, const QByteArray &value, WriteDone done)
{
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setBinaryData(value);
    run(job, [this, key, value, done](const std::optional<QString> &failure) {
        if (!failure) {
            // A stale fallback value would otherwise hide the stored one from read().
            m_memory.remove(key);
        } else {
            noteFallback(*failure);
            m_memory.write(key, value);
        }
        if (done)
            done(true);
    });
}

void KeychainSecretStore::remove(const QString &key, RemoveDone done)
{
    // Done at once, so a read() that follows no longer finds the fallback value, even before the
    // keyring answers.
    m_memory.remove(key);
    auto *job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    run(job, [this, done](const std::optional<QString> &failure) {
        if (failure)
            noteFallback(*failure);
        if (done)
            done();
    });
}
