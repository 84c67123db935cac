/*
 * Changes popup options by value, so calls can be chained in any order and a base kept for several
 * popups stays as it was. A caller has to use the returned object, since the one called on does
 * not change; when an option is given twice, the last call wins. geometry() passes the options
 * that bear on placement on to PopupGeometry.
 */
#include "ViewComponents/Popup/PopupParameters.h"

PopupParameters PopupParameters::type(const PopupType &value) const
{
    PopupParameters copy = *this;
    copy.m_type = value;
    return copy;
}

PopupParameters PopupParameters::position(PopupPosition value) const
{
    PopupParameters copy = *this;
    copy.m_position = value;
    return copy;
}

PopupParameters PopupParameters::appearFrom(PopupAppearFrom value) const
{
    PopupParameters copy = *this;
    copy.m_appearFrom = value;
    return copy;
}

PopupParameters PopupParameters::animation(const Animation &value) const
{
    PopupParameters copy = *this;
    copy.m_animation = value;
    return copy;
}

// Seconds here, while Animation counts in milliseconds. Once set, no builder makes this option
// unset again, and the same goes for position and appearFrom.
PopupParameters PopupParameters::autohideIn(double seconds) const
{
    PopupParameters copy = *this;
    copy.m_autohideIn = seconds;
    return copy;
}

PopupParameters PopupParameters::dragToDismiss(bool value) const
{
    PopupParameters copy = *this;
    copy.m_dragToDismiss = value;
    return copy;
}

PopupParameters PopupParameters::closeOnTap(bool value) const
{
    PopupParameters copy = *this;
    copy.m_closeOnTap = value;
    return copy;
}

PopupParameters PopupParameters::closeOnTapOutside(bool value) const
{
    PopupParameters copy = *this;
    copy.m_closeOnTapOutside = value;
    return copy;
}

PopupParameters PopupParameters::backgroundColor(const QColor &value) const
{
    PopupParameters copy = *this;
    copy.m_backgroundColor = value;
    return copy;
}

PopupParameters PopupParameters::backgroundView(ViewBuilder builder) const
{
    PopupParameters copy = *this;
    copy.m_backgroundView = std::move(builder);
    return copy;
}

PopupParameters PopupParameters::isOpaque(bool value) const
{
    PopupParameters copy = *this;
    copy.m_isOpaque = value;
    return copy;
}

PopupParameters PopupParameters::dismissCallback(DismissCallback callback) const
{
    PopupParameters copy = *this;
    copy.m_dismissCallback = std::move(callback);
    return copy;
}

PopupParameters PopupParameters::dismissCallback(std::function<void()> callback) const
{
    // The wrapper takes a DismissSource, so this call picks the other overload rather than itself.
    // The callback must not be empty, as calling an empty std::function throws.
    return dismissCallback([callback = std::move(callback)](DismissSource) { callback(); });
}

PopupGeometry PopupParameters::geometry() const
{
    return PopupGeometry(m_type, m_position, m_appearFrom, m_isOpaque, m_closeOnTapOutside, m_dragToDismiss);
}
