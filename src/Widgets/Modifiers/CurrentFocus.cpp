/*
 * Holds one shared focus value and signals only when it really changes.
 */
#include "Widgets/Modifiers/CurrentFocus.h"

CurrentFocus::CurrentFocus(QObject *parent)
    : QObject(parent)
    , m_value(SearchFocusValue::none)
{
}

void CurrentFocus::setValue(std::optional<SearchFocusValue> value)
{
    if (m_constant || value == m_value)
        return;
    // Stored before the signal goes out, so a slot that calls value() reads the new one.
    m_value = value;
    Q_EMIT valueChanged();
}

CurrentFocus &CurrentFocus::constantNone()
{
    static CurrentFocus *constant = [] {
        auto *focus = new CurrentFocus;
        focus->m_constant = true;
        return focus;
    }();
    return *constant;
}
