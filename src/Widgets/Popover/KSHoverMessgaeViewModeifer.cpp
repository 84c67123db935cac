#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"

#include <QEvent>
#include <QWidget>

KSHoverMessgaeViewModeifer::KSHoverMessgaeViewModeifer(QWidget *anchor, const KSParameter &parameters,
                                                       KSPopViewModeifer::ContentBuilder contentV)
    : QObject(anchor)
    , m_pop(new KSPopViewModeifer(anchor, parameters, std::move(contentV)))
{
    anchor->installEventFilter(this);
}

bool KSHoverMessgaeViewModeifer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter)
        m_pop->setIsPresented(true);
    else if (event->type() == QEvent::Leave)
        m_pop->setIsPresented(false);
    return QObject::eventFilter(watched, event);
}
