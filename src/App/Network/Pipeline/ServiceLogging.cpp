/*
 * Defines lcService, so logging rules for "orbel.network" govern its messages.
 */
#include "App/Network/Pipeline/ServiceLogging.h"

Q_LOGGING_CATEGORY(lcService, "orbel.network")
