#pragma once

#include "App/Login/SignInRecord.h"

#include <QString>

#include <functional>
#include <optional>

// What the app shell asks of the store about the current user. The store installs its own implementation
// with AppContext::setUserStore(); this base only remembers the last record's user for the run.
class UserStoreLink
{
public:
    virtual ~UserStoreLink() = default;
    // Makes the record's user the current user; `done` runs on the main thread when finished.
    virtual void refreshUser(const SignInRecord &record, std::function<void()> done)
    {
        m_registerType = record.registerType();
        done();
    }
    // The current user's register type ("device", "oauth2", "phone"); none without a current user.
    virtual std::optional<QString> currentUserRegisterType() { return m_registerType; }
    virtual void setCurrentUserRegisterType(const QString &type) { m_registerType = type; }
    // Saves the view context when it has changes.
    virtual void saveData() {}

private:
    // Until the store installs itself: the user of the last refreshed record, for this run.
    std::optional<QString> m_registerType;
};
