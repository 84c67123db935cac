#pragma once

#include <QLoggingCategory>

// The chat engine's log. Chat text never goes to it above the debug level.
Q_DECLARE_LOGGING_CATEGORY(lcChat)
