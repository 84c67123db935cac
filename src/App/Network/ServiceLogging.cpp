/*
 * Defines lcService under the name that "orbel.network" logging rules match.
 */
#include "App/Network/ServiceLogging.h"

Q_LOGGING_CATEGORY(lcService, "orbel.network")
