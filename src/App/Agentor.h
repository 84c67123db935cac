#pragma once

#include <QEvent>
#include <QObject>

// Installed as an event filter on a window (a widget or a QWindow): a close request hides the window and is
// refused, so the window stays for the next show.
class Agentor : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return QObject::eventFilter(watched, event);
        event->ignore();
        // Widgets and windows both have a hide() slot.
        QMetaObject::invokeMethod(watched, "hide");
        return true;
    }
};
