/*
 * Reads a chat input's place from a notification's variant, accepting nothing but a real bool.
 */
#include "Models/Chat/ContentInViewType.h"

std::optional<ContentInViewType> ContentInView::fromNotificationObject(const QVariant &object)
{
    if (object.typeId() != QMetaType::Bool)
        return std::nullopt;
    return object.toBool() ? ContentInViewType::orbel : ContentInViewType::main;
}
