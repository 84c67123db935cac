/*
 * Defines the logging category declared in the header, named "orbel.text".
 */
#include "App/Text/TextLog.h"

Q_LOGGING_CATEGORY(lcText, "orbel.text")
