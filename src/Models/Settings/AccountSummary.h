#pragma once

#include <QString>

#include <optional>

class AIUser;

// What the account page, the account popover and the side bar's account controls show of a user: the name
// line ("Guest" without a name), the contact line (the phone, else the e-mail, shown as stored) and whether
// the user signed in with an account.
struct AccountSummary
{
    QString name;
    std::optional<QString> contact;
    bool isAccount = false;

    // A null user reads as a guest without a name.
    static AccountSummary of(const AIUser *user);
    static AccountSummary of(const QString &name, const QString &phone, const QString &email,
                             const std::optional<QString> &registerType);
};
