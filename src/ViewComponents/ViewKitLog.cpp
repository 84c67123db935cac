/*
 * Defines the logging category that filter rules address as orbel.viewkit.
 */
#include "ViewComponents/ViewKitLog.h"

Q_LOGGING_CATEGORY(lcViewKit, "orbel.viewkit")
