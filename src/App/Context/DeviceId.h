#pragma once

#include <QMutex>
#include <QString>

class SettingsStore;

// The device id sent to the web service.
// Production: an HMAC-SHA256 of the machine id with the app key of the setting "DeviceIdAppKey" (the raw
// machine id never leaves the machine), shaped as an upper-case UUID; without a machine id, a random UUID
// stored once. Other builds: a random UUID stored under bundle id + "DeviceId".
class DeviceId
{
public:
    static constexpr const char *kBundleId = "AI.Kestrune.Zentari-Mac";
    static constexpr const char *kDefaultAppKey = "b08c7e5fd7a64a4c9f3e1d2c6a8b4e10";

    DeviceId(SettingsStore &store, const QString &machineIdPath = QStringLiteral("/etc/machine-id"));

    QString value(bool production);
    // Forgets the stored random id of non-production builds.
    void remove();

    static QString storageKey();

private:
    QString hardwareId();

    SettingsStore &m_store;
    QString m_machineIdPath;
    QString m_hardwareId; // worked out once per run
    QMutex m_mutex;
};
