/*
 * Passes sign-in records and register type changes on to the persistence controller, which is held
 * by reference and must outlive this object.
 */
#include "App/Links/StoreUserLink.h"

#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"

void StoreUserLink::refreshUser(const SignInRecord &record, std::function<void()> done)
{
    const QJsonObject json = record.toJson();
    auto text = [&json](const char *key) { return json.value(QLatin1String(key)).toString(); };
    // A field missing from the JSON becomes an empty string here, not an error.
    m_controller.refreshUser(
        {record.id(), text("email"), text("phone"), text("avatar"), record.registerType(), text("nickname")},
        std::move(done));
}

std::optional<QString> StoreUserLink::currentUserRegisterType()
{
    const AIUser *user = m_controller.currentUser();
    if (!user)
        return std::nullopt;
    return user->registerType();
}

void StoreUserLink::setCurrentUserRegisterType(const QString &type)
{
    // Without a current user the type is dropped; this method does not call saveData().
    if (AIUser *user = m_controller.currentUser())
        user->setRegisterType(type);
}

void StoreUserLink::saveData()
{
    m_controller.viewContext()->saveData();
}
