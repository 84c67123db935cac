/*
 * Defines lcStream, sharing the "orbel.network" name and rules with lcService.
 */
#include "App/Network/Stream/StreamLog.h"

Q_LOGGING_CATEGORY(lcStream, "orbel.network")
