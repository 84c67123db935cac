/*
 * Produces the device id in one of two ways, chosen on each call to value. Production ids are
 * derived from the machine id, or from a stored random id when that cannot be read, and cached in
 * memory; other ids are random and live in the settings until remove. One mutex, taken by value
 * and remove, guards both ways.
 */
#include "App/Context/DeviceId.h"

#include "App/Base/SettingsKeys.h"
#include "App/Base/SettingsStore.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QUuid>

namespace {
QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Reads a machine id file: 32 lower-case hex digits and a line feed (machine-id(5)).
QByteArray readMachineId(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Trimming drops the line feed: 33 bytes read become the 32 digits that the size test demands.
    const QByteArray id = file.read(64).trimmed();
    if (id.size() != 32)
        return {};
    for (char c : id) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    }
    return id;
}
} // namespace

DeviceId::DeviceId(SettingsStore &store, const QString &machineIdPath)
    : m_store(store)
    , m_machineIdPath(machineIdPath)
{}

QString DeviceId::storageKey()
{
    return QLatin1String(kBundleId) + SettingsKeys::deviceIdSuffix;
}

QString DeviceId::value(bool production)
{
    QMutexLocker lock(&m_mutex);
    if (production)
        return hardwareId();
    if (const auto stored = m_store.stringValue(storageKey()); stored && !stored->isEmpty())
        return *stored;
    const QString id = newUuid();
    m_store.setValue(storageKey(), id);
    return id;
}

// Affects only the non-production id; the cached production id and its stored fallback stay.
void DeviceId::remove()
{
    QMutexLocker lock(&m_mutex);
    m_store.remove(storageKey());
}

// Must be called with m_mutex held, as value does, since it fills m_hardwareId without locking.
QString DeviceId::hardwareId()
{
    if (!m_hardwareId.isEmpty())
        return m_hardwareId;
    const QByteArray machineId = readMachineId(m_machineIdPath);
    if (machineId.isEmpty()) {
        auto stored = m_store.stringValue(SettingsKeys::deviceIdFallback);
        if (!stored || stored->isEmpty()) {
            stored = newUuid();
            m_store.setValue(SettingsKeys::deviceIdFallback, *stored);
        }
        m_hardwareId = *stored;
        return m_hardwareId;
    }
    const QString key =
        m_store.stringValue(SettingsKeys::deviceIdAppKey).value_or(QString::fromLatin1(kDefaultAppKey));
    // SHA-256 gives 32 bytes and a UUID holds 16, so the first half is kept.
    QByteArray digest =
        QMessageAuthenticationCode::hash(machineId, key.toUtf8(), QCryptographicHash::Sha256).left(16);
    // Shape it as a version-4 UUID, as the service expects a UUID text.
    digest[6] = char((digest[6] & 0x0f) | 0x40);
    // The low six bits stay and the top two become 10: 0xF3 turns into 0xB3.
    digest[8] = char((digest[8] & 0x3f) | 0x80);
    m_hardwareId = QUuid::fromRfc4122(digest).toString(QUuid::WithoutBraces).toUpper();
    return m_hardwareId;
}
