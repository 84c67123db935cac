/*
 * Posts a notification for a left press and accepts every press, so none travels on to the parent.
 */
#include "Views/Settings/SettingsPageArea.h"

#include "Foundation/NotificationCenter.h"
#include "Models/Settings/SettingsWindowModel.h"

#include <QMouseEvent>

void SettingsPageArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        NotificationCenter::shared().post(QLatin1String(SettingsWindowModel::tapActionName));
    event->accept();
}
