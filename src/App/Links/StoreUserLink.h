#pragma once

#include "App/Links/UserStoreLink.h"

class PersistenceController;

// The store's side of the app shell's user link: sign-in records refresh the store's current user.
class StoreUserLink : public UserStoreLink
{
public:
    explicit StoreUserLink(PersistenceController &controller)
        : m_controller(controller)
    {}

    void refreshUser(const SignInRecord &record, std::function<void()> done) override;
    std::optional<QString> currentUserRegisterType() override;
    void setCurrentUserRegisterType(const QString &type) override;
    void saveData() override;

private:
    PersistenceController &m_controller;
};
