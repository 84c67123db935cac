/*
 * Defines the logging category that the header declares for the chat code.
 */
#include "App/ChatManage/ChatLog.h"

Q_LOGGING_CATEGORY(lcChat, "orbel.chat")
