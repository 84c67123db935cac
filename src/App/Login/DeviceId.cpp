/*
 * Gives one id per installation by two paths: production builds get hardwareId(), a keyed hash of
 * the machine id or a stored random UUID, and other builds get a random UUID kept under
 * storageKey(). value(), remove() and setMachineIdReader() take m_mutex, so threads may share the
 * object. The production id stays in m_hardwareId, so a reader set after it was worked out changes
 * nothing.
 */
#include "App/Login/DeviceId.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Store/Engine/StoreFunctions.h"

#include <QMessageAuthenticationCode>
#include <QUuid>

namespace {
// A machine id is 32 lower-case hex digits and a line feed (machine-id(5)); anything else counts as none.
QByteArray validMachineId(const QByteArray &contents)
{
    const QByteArray id = contents.trimmed();
    if (id.size() != 32)
        return {};
    for (char c : id) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    }
    return id;
}
} // namespace

DeviceId::DeviceId(SettingsStore &store, MachineIdReader machineId)
    : m_store(store)
    , m_machineId(std::move(machineId))
{}

void DeviceId::setMachineIdReader(MachineIdReader machineId)
{
    QMutexLocker lock(&m_mutex);
    m_machineId = std::move(machineId);
}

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
    const QString id = Store::newUuid();
    m_store.setValue(storageKey(), id);
    return id;
}

void DeviceId::remove()
{
    QMutexLocker lock(&m_mutex);
    m_store.remove(storageKey());
}

// Called by value() with m_mutex held. The mutex is not recursive, so taking it again here would
// deadlock.
QString DeviceId::hardwareId()
{
    if (!m_hardwareId.isEmpty())
        return m_hardwareId;
    const QByteArray machineId = m_machineId ? validMachineId(m_machineId()) : QByteArray();
    if (machineId.isEmpty()) {
        auto stored = m_store.stringValue(SettingsKeys::deviceIdFallback);
        if (!stored || stored->isEmpty()) {
            stored = Store::newUuid();
            m_store.setValue(SettingsKeys::deviceIdFallback, *stored);
        }
        m_hardwareId = *stored;
        return m_hardwareId;
    }
    const QString key =
        m_store.stringValue(SettingsKeys::deviceIdAppKey).value_or(QString::fromLatin1(kDefaultAppKey));
    // The 32-byte hash is cut to the 16 bytes a UUID holds. The key is part of the hash, so
    // another app key gives the same machine another id.
    QByteArray digest =
        QMessageAuthenticationCode::hash(machineId, key.toUtf8(), QCryptographicHash::Sha256).left(16);
    // Shape it as a version-4 UUID, as the service expects a UUID text.
    digest[6] = char((digest[6] & 0x0f) | 0x40);
    // With 0xff in both places, byte 6 becomes 0x4f (version 4) and byte 8 becomes 0xbf (the RFC
    // variant).
    digest[8] = char((digest[8] & 0x3f) | 0x80);
    m_hardwareId = QUuid::fromRfc4122(digest).toString(QUuid::WithoutBraces).toUpper();
    return m_hardwareId;
}
