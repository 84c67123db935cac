#pragma once

#include "Widgets/Refresh/RefreshAnchorKeys.h"
#include "Widgets/Refresh/RefreshUpdateKeys.h"

namespace Refresh {

// What a list's load-more footer does with the value handed down to it, the caller's running flag and
// whether there is more to load.
namespace FooterRules {

inline bool shouldStart(const FooterUpdateKey::Value &update, bool refreshing, bool noMore)
{
    return !noMore && update.refresh && !refreshing;
}

inline bool showsLabel(bool refreshing, bool noMore)
{
    return refreshing || noMore;
}

// A footer reports only while it may load, so the scroll view cannot ask it again meanwhile.
inline FooterAnchorKey::Value report(const QRectF &bounds, qreal preloadOffset, bool refreshing, bool noMore)
{
    if (noMore || refreshing)
        return {};
    return {{bounds, preloadOffset, refreshing}};
}

} // namespace FooterRules
} // namespace Refresh
