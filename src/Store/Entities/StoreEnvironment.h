#pragma once

#include <QString>

#include <functional>
#include <optional>

class AIUser;

// What the store needs from the rest of the program, as plain calls. The defaults reach the app shell's
// objects; tests and later subsystems replace single members (`StoreEnvironment::shared().deviceId = ...`).
// Set up on the main thread before the store is used.
struct StoreEnvironment
{
    static StoreEnvironment &shared();

    // The device id that names the device's default user.
    std::function<QString()> deviceId;
    // The interface language code stored with new bots.
    std::function<QString()> languageCode;
    // Whether the service address in use is the production one.
    std::function<bool()> isProductionService;
    // The per-user "LastChatRobotID" setting.
    std::function<std::optional<QString>()> lastChatRobotID;
    std::function<void(const QString &id)> saveLastChatRobotID;
    // The user-data manager: starts observing for a user, or drops its state and starts again.
    std::function<void(AIUser *user)> startUserDataManager;
    std::function<void(AIUser *user)> restartUserDataManager;
    // Sets the main window's list selection of both tabs to none.
    std::function<void()> clearListSelection;
    // Keeps a secret in the keyring; `done` (may be empty) learns later whether it was kept.
    std::function<void(const QString &name, const QString &secret, std::function<void(bool kept)> done)>
        storeSecret;
    // The default contacts resource.
    QString defaultUserResource = QStringLiteral(":/defaultUser.geojson");
};
