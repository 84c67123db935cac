/*
 * Converts chat states to their stored text and back, with rawValue as the single source of the
 * spelling.
 */
#include "App/Coredata/ChatStatus.h"

namespace ChatStatusText {
QString rawValue(ChatStatus status)
{
    switch (status) {
    case ChatStatus::none:
        return QStringLiteral("none");
    case ChatStatus::sending:
        return QStringLiteral("sending");
    case ChatStatus::sendComplete:
        return QStringLiteral("sendComplete");
    case ChatStatus::waitReceive:
        return QStringLiteral("waitReceive");
    case ChatStatus::receiving:
        return QStringLiteral("receiving");
    case ChatStatus::receiveComplete:
        return QStringLiteral("receiveComplete");
    }
    return QString();
}

std::optional<ChatStatus> fromRawValue(const QString &text)
{
    // Each state's text is compared exactly, so "Sending" gives none. A state left out of this
    // list could be written but not read back.
    for (const ChatStatus status :
         {ChatStatus::none, ChatStatus::sending, ChatStatus::sendComplete, ChatStatus::waitReceive,
          ChatStatus::receiving, ChatStatus::receiveComplete}) {
        if (rawValue(status) == text)
            return status;
    }
    return std::nullopt;
}
} // namespace ChatStatusText
