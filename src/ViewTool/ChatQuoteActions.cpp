/*
 * Keeps the one set of actions, made on the first call.
 */
#include "ViewTool/ChatQuoteActions.h"

ChatQuoteActions &ChatQuoteActions::shared()
{
    static ChatQuoteActions actions;
    return actions;
}
