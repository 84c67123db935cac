#pragma once

#include <QString>

// The chat states kept as text in `chatStatus` of stored sessions and messages.
namespace ChatStatus {
inline const QString sending = QStringLiteral("sending");
inline const QString sendComplete = QStringLiteral("sendComplete");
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

// Whether a session in the stored state is being answered: it refuses new messages and shows the stop
// button. Absent, "none" and unknown texts are idle.
inline bool isBusy(const QString &stored)
{
    return stored == sending || stored == sendComplete || stored == waitReceive || stored == receiving ||
           stored == receiveComplete;
}
} // namespace ChatStatus
