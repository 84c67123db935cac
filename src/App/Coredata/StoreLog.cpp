/*
 * Defines the logging category that the persistence controller writes to.
 */
#include "App/Coredata/StoreLog.h"

Q_LOGGING_CATEGORY(lcStore, "orbel.store")
