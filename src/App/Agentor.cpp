#include "App/Agentor.h"

#include <QEvent>

bool Agentor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    event->ignore();
    // Widgets and windows both have a hide() slot.
    QMetaObject::invokeMethod(watched, "hide");
    return true;
}
