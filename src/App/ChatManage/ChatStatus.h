#pragma once

#include <QString>

// The chat states kept as text in `chatStatus` of stored sessions and messages.
namespace ChatStatus {
inline const QString sending = QStringLiteral("sending");
inline const QString waitReceive = QStringLiteral("waitReceive");
inline const QString receiving = QStringLiteral("receiving");
inline const QString receiveComplete = QStringLiteral("receiveComplete");
inline const QString none = QStringLiteral("none");

// How the engine reads a stored state: "waitReceive", "receiving" and "receiveComplete" as they are,
// anything else (missing, "sending", unknown) as "none".
inline QString read(const QString &stored)
{
    if (stored == waitReceive || stored == receiving || stored == receiveComplete)
        return stored;
    return none;
}
} // namespace ChatStatus
