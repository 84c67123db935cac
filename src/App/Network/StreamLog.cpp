#include "StreamLog.h"

Q_LOGGING_CATEGORY(lcStream, "orbel.network")
