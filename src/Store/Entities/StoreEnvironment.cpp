/*
 * Builds the one shared environment on first use and fills its calls with defaults, which callers
 * may overwrite through the returned reference.
 */
#include "Store/Entities/StoreEnvironment.h"

#include "Foundation/ServiceEnvironment.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Store/Engine/StoreLog.h"

#include <QLocale>

StoreEnvironment &StoreEnvironment::shared()
{
    static StoreEnvironment environment = [] {
        StoreEnvironment e;
        e.deviceId = [] { return QString(); }; // the shell connects the device id at start-up
        e.languageCode = [] { return QLocale::system().bcp47Name(); };
        e.isProductionService = &ServiceEnvironment::isProduction;
        e.lastChatRobotID = [] { return UserDefaultHelper::shared().lastChatRobotID(); };
        e.saveLastChatRobotID = [](const QString &id) {
            UserDefaultHelper::shared().saveLastChatRobotID(id);
        };
        // An empty body rather than an unset member: calling an empty std::function throws.
        e.startUserDataManager = [](AIUser *) {};
        e.restartUserDataManager = [](AIUser *) {};
        e.clearListSelection = [] {};
        e.storeSecret = [](const QString &, const QString &, const std::function<void(bool)> &done) {
            // This default answers false before it returns, so the callback must cope with running
            // inside the storeSecret() call.
            qCWarning(lcStore) << "no keyring is connected; the secret is not kept";
            if (done)
                done(false);
        };
        return e;
    }();
    return environment;
}
