#include "Shell/ShellBotSync.h"

#include "App/AppContext.h"
#include "Core/Bots/BotSync.h"
#include "Core/Bots/BotsLog.h"
#include "Foundation/Text/InterfaceLanguage.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"
#include "Widgets/Images/AvatarPng.h"

ShellBotSync::ShellBotSync(AppContext &context, PersistenceController &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_sync(new BotSync(
          store, [](const QString &path) { return AvatarPng::fromFile(path, BotSync::avatarSide); }, this))
{
    connect(&context, &AppContext::loginSucceeded, this, &ShellBotSync::start);
}

void ShellBotSync::start()
{
    const AIUser *user = m_store.currentUser();
    if (!user)
        return;
    m_sync->startSync(user->objectID(), InterfaceLanguage::currentLanguageCode(),
                      [](const std::optional<ServiceError> &error) {
                          if (error)
                              qCWarning(lcBots).noquote()
                                  << "bot sync ended:" << error->domain << error->code;
                          else
                              qCInfo(lcBots) << "bot sync done";
                      });
}
