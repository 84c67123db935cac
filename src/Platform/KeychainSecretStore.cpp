/*
 * Offers blocking keyring access on top of qtkeychain's asynchronous jobs: run() spins a local
 * event loop until the job finishes or the time is up. A failed write puts the value into
 * m_memory, which read() consults first. Other events are handled during the wait, so code can be
 * re-entered while a call is pending.
 */
#include "Platform/KeychainSecretStore.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcKeyring, "orbel.platform.keyring")

namespace {
const QString kService = QStringLiteral("Orbel");

// Runs a job and waits for it, at most `timeoutMs`. True when it finished without error.
bool run(QKeychain::Job &job, int timeoutMs, QString *error)
{
    QEventLoop loop;
    bool finished = false;
    // The loop is the context object, so a job that finishes after the timeout no longer reaches
    // these locals.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // The callers still read error() and binaryData() after the wait, so they delete the job
    // themselves.
    job.setAutoDelete(false);
    job.start();
    // A job may finish inside start(); quitting a loop that is not yet running has no effect, so
    // exec() would then wait for the timer.
    if (!finished)
        loop.exec();
    if (!finished) {
        *error = QStringLiteral("the keyring did not answer");
        return false;
    }
    // A missing entry counts as success, so reading an unknown key gives nullopt without the
    // fallback warning.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        *error = job.errorString();
        return false;
    }
    return true;
}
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

std::optional<QByteArray> KeychainSecretStore::read(const QString &key)
{
    // A value in memory comes from a write the keyring did not confirm, so it is newer than what
    // the keyring may hold.
    if (const auto value = m_memory.read(key))
        return value;
    auto *job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    QString error;
    std::optional<QByteArray> result;
    if (run(*job, m_timeoutMs, &error)) {
        if (job->error() == QKeychain::NoError)
            result = job->binaryData();
    } else {
        noteFallback(error);
    }
    job->deleteLater();
    return result;
}

bool KeychainSecretStore::write(const QString &key, const QByteArray &value)
{
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setBinaryData(value);
    QString error;
    const bool ok = run(*job, m_timeoutMs, &error);
    job->deleteLater();
    if (ok) {
        // Drops an older fallback value, which read() would otherwise return instead of the one
        // just stored.
        m_memory.remove(key);
        return true;
    }
    noteFallback(error);
    return m_memory.write(key, value);
}

void KeychainSecretStore::remove(const QString &key)
{
    m_memory.remove(key);
    auto *job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    QString error;
    if (!run(*job, m_timeoutMs, &error))
        noteFallback(error);
    job->deleteLater();
}
