/*
 * Runs the saves and removals of the sign-in record as a queue of steps against a secret store
 * that answers by callback. save() queues a step, runNext() starts the first one with a time-out,
 * and finishStep() takes it off and starts the next, so the first entry of m_steps is the step
 * under way. m_generation tells its answer from a late one. Loading does not wait for the queue:
 * it joins the suite's JSON with whatever secrets are stored at that moment.
 */
#include "App/Login/LoginRecordStore.h"

#include "Foundation/SecretStore.h"
#include "Foundation/Settings/SettingsStore.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcContext)

LoginRecordStore::LoginRecordStore(SettingsStore *suite, SecretStore &secrets, QObject *parent)
    : QObject(parent)
    , m_suite(suite)
    , m_secrets(secrets)
{}

void LoginRecordStore::save(const std::optional<SignInRecord> &record, std::function<void()> done)
{
    if (!m_suite)
        return;
    const QString key = QString::fromLatin1(kSecretKey);
    if (!record) {
        // Saves still waiting would sign the user in again after the removal: drop them.
        for (qsizetype i = m_steps.size() - 1; i >= 0; --i) {
            // The loop goes from the back, so removing an entry does not shift those still to be
            // visited.
            if (!m_steps[i].writesRecord)
                continue;
            *m_steps[i].dropped = true;
            // Emptied before the call, so a second removal that meets the same step under way does
            // not run its `done` again.
            if (const std::function<void()> dropped = std::exchange(m_steps[i].done, {}))
                dropped();
            // Entry 0 is under way and stays until finishStep() takes it off; without it, its
            // answer would remove the step behind it.
            if (i > 0)
                m_steps.removeAt(i);
        }
        removeStoredData();
        Step step;
        step.run = [this, key, done](std::function<void()> next) {
            // save() has already cleared the suite; this finds nothing to do unless data has come
            // back since.
            removeStoredData();
            m_secrets.remove(key, [next, done] {
                if (done)
                    done();
                next();
            });
        };
        enqueue(std::move(step));
        return;
    }
    const QJsonObject secrets = record->secrets();
    const QByteArray stored = QJsonDocument(record->withoutSecrets()).toJson(QJsonDocument::Compact);
    Step step;
    step.writesRecord = true;
    step.done = done;
    step.run = [this, key, secrets, stored, dropped = step.dropped, done](std::function<void()> next) {
        QPointer<LoginRecordStore> self(this);
        auto writeSuite = [self, stored, next, dropped, done](bool kept) {
            if (!self)
                return;
            // A removal or a time-out came before this answer, so the suite is left as it is.
            if (*dropped) {
                next();
                return;
            }
            if (!kept)
                qCWarning(lcContext) << "the sign-in token could not be kept in the keyring";
            self->m_suite->setUserLoginInfo(stored);
            self->m_suite->synchronize();
            if (done)
                done();
            next();
        };
        // A record without a token removes the stored secrets, so those of an earlier sign-in do
        // not outlive it.
        if (secrets.isEmpty())
            m_secrets.remove(key, [writeSuite] { writeSuite(true); });
        else
            m_secrets.write(key, QJsonDocument(secrets).toJson(QJsonDocument::Compact), writeSuite);
    };
    enqueue(std::move(step));
}

bool LoginRecordStore::recordPending() const
{
    for (const Step &step : m_steps) {
        if (step.writesRecord && !*step.dropped)
            return true;
    }
    return false;
}

void LoginRecordStore::enqueue(Step step)
{
    m_steps.append(std::move(step));
    // A size of 1 means that the queue was idle; otherwise finishStep() gets to this step in turn.
    if (m_steps.size() == 1)
        runNext();
}

void LoginRecordStore::runNext()
{
    if (m_steps.isEmpty())
        return;
    const quint64 generation = ++m_generation;
    QPointer<LoginRecordStore> self(this);
    // A secret store that never answers must not hold up the saves after it.
    QTimer::singleShot(kStepTimeoutMs, this, [this, generation] {
        if (generation != m_generation)
            return;
        qCWarning(lcContext) << "the keyring did not answer in time: the sign-in record's next step goes on";
        *m_steps.first().dropped = true;
        finishStep(generation);
    });
    // Copied, because an answer given at once makes finishStep() remove the step while its
    // function is still running.
    const auto run = m_steps.first().run;
    run([self, generation] {
        if (self)
            self->finishStep(generation);
    });
}

void LoginRecordStore::finishStep(quint64 generation)
{
    // Each step ends once: by its answer or by its time-out, whichever comes first.
    if (generation != m_generation || m_steps.isEmpty())
        return;
    // Makes a second answer stale at once. A step started as 1 raises the count to 2 when it ends
    // and the next one starts as 3, so nothing matches 1 again.
    ++m_generation;
    m_steps.removeFirst();
    runNext();
}

void LoginRecordStore::load(Loaded done) const
{
    decode(storedData(), std::move(done));
}

void LoginRecordStore::decode(const QByteArray &data, Loaded done) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (data.isEmpty() || error.error != QJsonParseError::NoError || !document.isObject()) {
        done(std::nullopt);
        return;
    }
    m_secrets.read(QString::fromLatin1(kSecretKey), [fields = document.object(),
                                                     done](const std::optional<QByteArray> &stored) {
        // Without stored secrets, a record that was saved with a token lacks its token strings and
        // fromJson() turns it down, while one saved without a token still loads.
        const QJsonObject secrets = stored ? QJsonDocument::fromJson(*stored).object() : QJsonObject();
        done(SignInRecord::fromJson(SignInRecord::join(fields, secrets)));
    });
}

QByteArray LoginRecordStore::storedData() const
{
    return m_suite ? m_suite->userLoginInfo() : QByteArray();
}

void LoginRecordStore::removeStoredData()
{
    // Nothing to remove writes nothing: observers of the suite would take it for a new sign-out.
    if (!m_suite || m_suite->userLoginInfo().isEmpty())
        return;
    m_suite->setUserLoginInfo(QByteArray());
    m_suite->synchronize();
}
