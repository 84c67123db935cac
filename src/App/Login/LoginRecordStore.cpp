#include "App/Login/LoginRecordStore.h"

#include "Foundation/SecretStore.h"
#include "Foundation/Settings/SettingsStore.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>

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
        enqueue([this, key, done](std::function<void()> next) {
            removeStoredData();
            m_secrets.remove(key, [next, done] {
                if (done)
                    done();
                next();
            });
        });
        return;
    }
    const QJsonObject secrets = record->secrets();
    const QByteArray stored = QJsonDocument(record->withoutSecrets()).toJson(QJsonDocument::Compact);
    enqueue([this, key, secrets, stored, done](std::function<void()> next) {
        QPointer<LoginRecordStore> self(this);
        auto writeSuite = [self, stored, next, done](bool kept) {
            if (!self)
                return;
            if (!kept)
                qCWarning(lcContext) << "the sign-in token could not be kept in the keyring";
            self->m_suite->setUserLoginInfo(stored);
            self->m_suite->synchronize();
            if (done)
                done();
            next();
        };
        if (secrets.isEmpty())
            m_secrets.remove(key, [writeSuite] { writeSuite(true); });
        else
            m_secrets.write(key, QJsonDocument(secrets).toJson(QJsonDocument::Compact), writeSuite);
    });
}

void LoginRecordStore::enqueue(Step step)
{
    m_steps.append(std::move(step));
    if (m_steps.size() == 1)
        runNext();
}

void LoginRecordStore::runNext()
{
    if (m_steps.isEmpty())
        return;
    QPointer<LoginRecordStore> self(this);
    const Step step = m_steps.first();
    step([self] {
        if (!self)
            return;
        self->m_steps.removeFirst();
        self->runNext();
    });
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
    if (!m_suite)
        return;
    m_suite->setUserLoginInfo(QByteArray());
    m_suite->synchronize();
}
