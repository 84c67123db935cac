#pragma once

#include <QString>

class UserDefaultHelper;

// Settings of the chat transcript page: the two link prefixes that the page's links and the greeting's
// question link share, and whether the user closed the group-chat tip.
namespace ChatPageSettings {

inline const QString questionLinkPrefixKey = QStringLiteral("ChatPage.questionLinkPrefix"); // std, text
inline const QString policyLinkPrefixKey = QStringLiteral("ChatPage.policyLinkPrefix");     // std, text
inline const QString groupTipClosedKey = QStringLiteral("groupTipClosed");                  // group, bool

inline const QString defaultQuestionLinkPrefix = QStringLiteral("https://ask.kestrune.com/");
inline const QString defaultPolicyLinkPrefix = QStringLiteral("https://policy.kestrune.com");

// A link that starts with this prefix asks its Base64 payload as a question.
QString questionLinkPrefix(UserDefaultHelper &defaults);
// A link on this address (its origin, at or below its path) opens the bot policy window.
QString policyLinkPrefix(UserDefaultHelper &defaults);

bool groupTipClosed(UserDefaultHelper &defaults);
void setGroupTipClosed(UserDefaultHelper &defaults);

} // namespace ChatPageSettings
