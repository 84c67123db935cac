#pragma once

#include "Foundation/Settings/SettingsStore.h"

#include <QString>
#include <QtGlobal>

// What the chat views and the "Rate us" entries ask of the rating prompt: whether to ask the user for a rating
// after a sent message, and asking now. The settings-and-feedback subsystem subclasses it and installs it on
// AppContext; this base never asks, and "Rate us" entries show only once a real prompt is installed.
class CommentOnStarLink
{
public:
    virtual ~CommentOnStarLink() = default;

    // Decides from its own records whether the rating prompt is due, and shows it when it is.
    virtual void checkRatingPrompt(bool alert) { Q_UNUSED(alert) }
    // One prompt run; `alert` true is the user's own request ("Rate us").
    virtual void showRatingPrompt(bool alert) { Q_UNUSED(alert) }
    // Whether a prompt is installed: the "Rate us" entries show only then.
    virtual bool hasRatingPrompt() const { return false; }

    // The count of sent messages, in the standard settings.
    static inline const QString sendMessageCountKey = QStringLiteral("KSCommentOnStar.sendMessageCount");
    // Counts one sent message; from the second one on, the rating check runs (without alert).
    static void countSentMessage(SettingsStore &localStorage, CommentOnStarLink &rating)
    {
        const qint64 count = localStorage.value(sendMessageCountKey).toLongLong() + 1;
        localStorage.setValue(sendMessageCountKey, count);
        if (count >= 2)
            rating.checkRatingPrompt(false);
    }
};
