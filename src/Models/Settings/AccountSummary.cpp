/*
 * Turns a user's fields into display values: the pointer overload only unpacks the user and hands
 * over to the other, so both share the same fallbacks.
 */
#include "Models/Settings/AccountSummary.h"

#include "Store/Entities/AIUser.h"

#include <QCoreApplication>

AccountSummary AccountSummary::of(const AIUser *user)
{
    if (!user)
        return of(QString(), QString(), QString(), std::nullopt);
    return of(user->name(), user->phone(), user->email(), user->registerType());
}

AccountSummary AccountSummary::of(const QString &name, const QString &phone, const QString &email,
                                  const std::optional<QString> &registerType)
{
    AccountSummary summary;
    summary.name = name.isEmpty() ? QCoreApplication::translate("AccountSummary", "Guest") : name;
    // With both empty, contact stays without a value instead of holding an empty string.
    if (!phone.isEmpty())
        summary.contact = phone;
    else if (!email.isEmpty())
        summary.contact = email;
    summary.isAccount = AIUser::isAccountType(registerType);
    return summary;
}
