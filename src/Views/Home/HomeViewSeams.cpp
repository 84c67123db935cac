/*
 * Builds the one shared table of view makers on first use.
 */
#include "Views/Home/HomeViewSeams.h"

HomeViewSeams &HomeViewSeams::shared()
{
    static HomeViewSeams seams;
    return seams;
}
