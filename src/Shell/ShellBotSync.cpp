/*
 * Runs the bot sync for a user and translates its outcome for the user-data manager: an error
 * becomes a Failure, success an empty result, and both are logged.
 */
#include "Shell/ShellBotSync.h"

#include "Core/Bots/BotSync.h"
#include "Core/Bots/BotsLog.h"
#include "Foundation/Text/InterfaceLanguage.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"
#include "Widgets/Images/AvatarPng.h"

ShellBotSync::ShellBotSync(PersistenceController &store, QObject *parent)
    : QObject(parent)
    , m_sync(new BotSync(
          store, [](const QString &path) { return AvatarPng::fromFile(path, BotSync::avatarSide); }, this))
{}

// The user must not be null. Its object ID is passed on rather than the entity, and the language
// is read anew for each run.
void ShellBotSync::run(AIUser *user, UserDataManager::Done done)
{
    m_sync->startSync(user->objectID(), InterfaceLanguage::currentLanguageCode(),
                      [done](const std::optional<ServiceError> &error) {
                          if (error) {
                              qCWarning(lcBots).noquote() << "bot sync ended:" << error->domain << error->code;
                              done(UserDataManager::Failure{*error, true});
                          } else {
                              qCInfo(lcBots) << "bot sync done";
                              done(std::nullopt);
                          }
                      });
}
