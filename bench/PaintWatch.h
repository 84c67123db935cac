#pragma once

#include <QEvent>
#include <QObject>

// Notes the first paint of the widgets it watches (install it as their event filter; clear `painted` to
// watch for the next one).
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};
