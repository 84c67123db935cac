/*
 * Strips group and other permissions from whatever the process creates afterwards.
 */
#include "Platform/PrivateFileMode.h"

#include <sys/stat.h>

void PrivateFileMode::apply()
{
    ::umask(S_IRWXG | S_IRWXO);
}
