/*
 * Counts sent messages in the settings and asks for the rating check from the second message on.
 */
#include "App/Context/CommentOnStarLink.h"

#include "App/Base/SettingsStore.h"

void CommentOnStarLink::countSentMessage(SettingsStore &localStorage, CommentOnStarLink &rating)
{
    const qint64 count = localStorage.value(sendMessageCountKey).toLongLong() + 1;
    localStorage.setValue(sendMessageCountKey, count);
    if (count >= 2)
        rating.checkRatingPrompt(false);
}
