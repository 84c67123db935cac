/*
 * Creates the bus on first use and never deletes it.
 */
#include "Foundation/NotificationCenter.h"

NotificationCenter &NotificationCenter::shared()
{
    static NotificationCenter *center = new NotificationCenter;
    return *center;
}
