/*
 * Defines the logging category that lets store messages be filtered together.
 */
#include "App/Coredata/Engine/StoreLog.h"

Q_LOGGING_CATEGORY(lcStore, "orbel.store")
