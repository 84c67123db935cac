#pragma once

#include <QLoggingCategory>

// The service client's log category, "orbel.network".
Q_DECLARE_LOGGING_CATEGORY(lcService)
