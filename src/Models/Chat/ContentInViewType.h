#pragma once

#include <QVariant>

#include <optional>

// The place of a chat input: the main window's or the side bar's. It travels with an attached image, and
// a refused image's "imageLargeNotificate" names it, so only the input the image came from answers.
enum class ContentInViewType { main, orbel };

namespace ContentInView {
// What the chat engine's attach takes and posts: whether the input is the side bar's.
inline bool isSideBar(ContentInViewType type)
{
    return type == ContentInViewType::orbel;
}
// The place a notification's object names: only the engine's bool names one; any other object none.
inline std::optional<ContentInViewType> fromNotificationObject(const QVariant &object)
{
    if (object.typeId() != QMetaType::Bool)
        return std::nullopt;
    return object.toBool() ? ContentInViewType::orbel : ContentInViewType::main;
}
} // namespace ContentInView
