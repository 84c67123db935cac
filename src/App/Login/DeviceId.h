#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <functional>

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

    // Reads the machine id file's contents (the platform layer's MachineId::read); empty when there is none.
    using MachineIdReader = std::function<QByteArray()>;

    explicit DeviceId(SettingsStore &store, MachineIdReader machineId = {});
    // Set before the first value() of the run; the id is worked out once.
    void setMachineIdReader(MachineIdReader machineId);

    QString value(bool production);
    // Forgets the stored random id of non-production builds.
    void remove();

    static QString storageKey();

private:
    QString hardwareId();

    SettingsStore &m_store;
    MachineIdReader m_machineId;
    QString m_hardwareId; // worked out once per run
    QMutex m_mutex;
};
