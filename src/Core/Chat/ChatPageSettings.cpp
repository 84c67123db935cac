/*
 * Reads the link prefixes from local storage with built-in fallbacks, and keeps the closed tip in
 * group storage, which may be missing. Nothing is cached, so a changed setting counts from the
 * next call.
 */
#include "Core/Chat/ChatPageSettings.h"

#include "Foundation/Settings/UserDefaultHelper.h"

namespace {

// An empty or missing setting keeps the built-in value: an empty prefix would match every link.
QString prefix(UserDefaultHelper &defaults, const QString &key, const QString &fallback)
{
    const std::optional<QString> stored = defaults.localStorage().stringValue(key);
    return stored && !stored->isEmpty() ? *stored : fallback;
}

} // namespace

namespace ChatPageSettings {

QString questionLinkPrefix(UserDefaultHelper &defaults)
{
    return prefix(defaults, questionLinkPrefixKey, defaultQuestionLinkPrefix);
}

QString policyLinkPrefix(UserDefaultHelper &defaults)
{
    return prefix(defaults, policyLinkPrefixKey, defaultPolicyLinkPrefix);
}

bool groupTipClosed(UserDefaultHelper &defaults)
{
    // Without group storage the tip counts as open, and closing it is not remembered.
    const SettingsStore *group = defaults.groupStorage();
    return group && group->boolValue(groupTipClosedKey);
}

void setGroupTipClosed(UserDefaultHelper &defaults)
{
    if (SettingsStore *group = defaults.groupStorage())
        group->setValue(groupTipClosedKey, true);
}

} // namespace ChatPageSettings
