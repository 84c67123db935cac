/*
 * Stores the raised count before the rating check runs; an absent count reads as 0, so the first
 * message stores 1.
 */
#include "App/Links/CommentOnStarLink.h"

#include "Foundation/Settings/SettingsStore.h"

void CommentOnStarLink::countSentMessage(SettingsStore &localStorage, CommentOnStarLink &rating)
{
    const qint64 count = localStorage.value(sendMessageCountKey).toLongLong() + 1;
    localStorage.setValue(sendMessageCountKey, count);
    if (count >= 2)
        rating.checkRatingPrompt(false);
}
