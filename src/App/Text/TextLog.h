#pragma once

#include <QLoggingCategory>

// Log of the text helpers and language recognition. User text never goes to it.
Q_DECLARE_LOGGING_CATEGORY(lcText)
