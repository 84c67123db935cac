#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"

#include <QEvent>
#include <QWidget>

KSHoverMessgaeViewModeifer::KSHoverMessgaeViewModeifer(QWidget *anchor, const KSParameter &parameters,
                                                       KSPopViewModeifer::ContentBuilder contentV)
    : QObject(anchor)
    , m_anchor(anchor)
    , m_pop(new KSPopViewModeifer(anchor, parameters, std::move(contentV)))
{
    anchor->installEventFilter(this);
}

bool KSHoverMessgaeViewModeifer::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_anchor) {
        if (type == QEvent::Enter) {
            m_pop->setIsPresented(true);
            // The window is watched from now on: the anchor may have been put into it after it was made.
            if (QWidget *window = m_anchor->window(); window != m_anchor)
                window->installEventFilter(this);
        } else if (type == QEvent::Leave || type == QEvent::Hide) {
            m_pop->setIsPresented(false);
        }
    } else if (type == QEvent::Move || type == QEvent::Hide) {
        // A window that moves (the side bar going to the other edge) or hides takes the anchor from under the
        // pointer without a Leave: the tip goes with it.
        m_pop->setIsPresented(false);
    }
    return QObject::eventFilter(watched, event);
}
