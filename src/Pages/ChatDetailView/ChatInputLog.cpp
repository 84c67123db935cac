/*
 * Defines the logging category that the chat input's debug lines use.
 */
#include "Pages/ChatDetailView/ChatInputLog.h"

Q_LOGGING_CATEGORY(lcChatInput, "orbel.chatinput")
