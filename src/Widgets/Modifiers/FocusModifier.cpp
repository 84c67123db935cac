/*
 * Turns an input's focus events into writes to a shared focus value. The event filter maps each
 * event to a target, and focusTargetChanged() compares that target with the modifier's own value:
 * a match is published and logged, anything else writes `none`.
 */
#include "Widgets/Modifiers/FocusModifier.h"

#include "Foundation/Log/GAEvent.h"
#include "Widgets/Modifiers/CurrentFocus.h"
#include "Widgets/ViewKitLog.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

FocusModifier *FocusModifier::searchFocus(QWidget *input, std::optional<SearchFocusValue> value,
                                          CurrentFocus *current)
{
    return new FocusModifier(input, value, current);
}

FocusModifier::FocusModifier(QWidget *input, std::optional<SearchFocusValue> value, CurrentFocus *current)
    : QObject(input)
    , m_value(value)
    , m_current(current ? current : &CurrentFocus::constantNone())
{
    input->installEventFilter(this);
}

bool FocusModifier::eventFilter(QObject *watched, QEvent *event)
{
    // The input stands for this modifier's value while it has the keyboard, and for no value otherwise.
    if (event->type() == QEvent::FocusIn)
        focusTargetChanged(m_value);
    else if (event->type() == QEvent::FocusOut)
        focusTargetChanged(std::nullopt);
    // The base filter returns false, so the input still handles its own focus event.
    return QObject::eventFilter(watched, event);
}

void FocusModifier::focusTargetChanged(std::optional<SearchFocusValue> target)
{
    // The pointer clears itself when the shared object is destroyed, so it is checked again on
    // each change.
    CurrentFocus &current = m_current ? *m_current : CurrentFocus::constantNone();
    if (target == m_value) {
        current.setValue(m_value);
        QVariantMap parameters;
        // An input without a value is logged with empty parameters, as an empty optional must not
        // be dereferenced.
        if (m_value)
            parameters.insert(QStringLiteral("from"), SearchFocus::rawValue(*m_value));
        Analytics::log(GAEvent::Search_focus, parameters);
        return;
    }
    qCDebug(lcViewKit) << "focusTarget" << (target ? SearchFocus::rawValue(*target) : QStringLiteral("nil"));
    current.setValue(SearchFocusValue::none);
}
