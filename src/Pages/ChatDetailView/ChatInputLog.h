#pragma once

#include <QLoggingCategory>

// The chat input's debug lines (refused actions, developer output only).
Q_DECLARE_LOGGING_CATEGORY(lcChatInput)
