/*
 * Requests the keyboard focus for an input after each show and passes focus changes to a callback.
 * The request is queued from the event filter, and its outcome returns through the same filter as
 * a FocusIn event.
 */
#include "Widgets/Modifiers/FocusSimpleModifier.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

FocusSimpleModifier *FocusSimpleModifier::focusOnAppear(QWidget *input, std::function<void(bool)> callback)
{
    return new FocusSimpleModifier(input, std::move(callback));
}

FocusSimpleModifier::FocusSimpleModifier(QWidget *input, std::function<void(bool)> callback)
    : QObject(input)
    , m_input(input)
    , m_callback(std::move(callback))
{
    input->installEventFilter(this);
}

bool FocusSimpleModifier::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // After the show has finished, so the window that holds the input can take the focus too.
        QTimer::singleShot(0, this, [this] {
            // The input may have been hidden again before the timer fires.
            if (m_input->isVisible())
                m_input->setFocus(Qt::OtherFocusReason);
        });
        break;
    case QEvent::FocusIn:
        setFocused(true);
        break;
    case QEvent::FocusOut:
        setFocused(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusSimpleModifier::setFocused(bool focused)
{
    // Repeated events of one kind count once: FocusIn, FocusIn, FocusOut calls back with true,
    // then false.
    if (focused == m_focused)
        return;
    // Updated before the callback, which may itself move the focus and re-enter this function.
    m_focused = focused;
    if (m_callback)
        m_callback(focused);
}
