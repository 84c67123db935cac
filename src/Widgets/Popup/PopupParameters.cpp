/*
 * Adapts a callback without a reason to one that receives it, and passes the placement options to
 * PopupGeometry.
 */
#include "Widgets/Popup/PopupParameters.h"

PopupParameters PopupParameters::dismissCallback(std::function<void()> callback) const
{
    return dismissCallback([callback = std::move(callback)](DismissSource) { callback(); });
}

PopupGeometry PopupParameters::geometry() const
{
    return PopupGeometry(m_type, m_position, m_appearFrom, m_isOpaque, m_closeOnTapOutside, m_dragToDismiss);
}
