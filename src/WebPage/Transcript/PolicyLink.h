#pragma once

#include <QString>

// A link in a message that opens the bot policy window: one on the policy address's own origin (scheme, host
// and port) whose path is the address's path or lies below it. A link that merely starts with the same
// characters ("https://policy.example.com.other.net", "https://policy.example.com@other.net") is not one.
namespace PolicyLink {

bool matches(const QString &policyAddress, const QString &link);

} // namespace PolicyLink
