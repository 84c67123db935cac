/*
 * Decides which parts of an alert card appear from whether each caption is present, not from its
 * text. Both functions depend only on their arguments, so they can be called in any order.
 */
#include "Widgets/AlertButtonLayout.h"

AlertButtonLayout AlertButtonLayout::decide(const std::optional<QString> &closeTitle,
                                            const std::optional<QString> &okTitle, const QString &deleteText)
{
    AlertButtonLayout layout;
    layout.cancel = closeTitle.has_value();
    layout.confirm = okTitle.has_value();
    layout.divider = layout.cancel && layout.confirm;
    layout.row = layout.cancel || layout.confirm;
    // An absent okTitle compares unequal to any deleteText, so without a confirm button the colour
    // is mac-btn3.
    layout.confirmColor =
        okTitle == deleteText ? QStringLiteral("mac-input-error") : QStringLiteral("mac-btn3");
    return layout;
}

std::function<void()> AlertButtonLayout::cornerAction(const std::function<void()> &xAction,
                                                      const std::function<void()> &closeAction)
{
    return xAction ? xAction : closeAction;
}
