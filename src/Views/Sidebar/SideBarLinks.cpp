/*
 * Ends the program by telling Qt's event loop to quit.
 */
#include "Views/Sidebar/SideBarLinks.h"

#include <QCoreApplication>

void SideBarLinks::quit()
{
    QCoreApplication::quit();
}
