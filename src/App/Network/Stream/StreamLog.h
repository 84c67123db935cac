#pragma once

#include <QLoggingCategory>

// The service client's category, as the stream files log to it.
Q_DECLARE_LOGGING_CATEGORY(lcStream)
