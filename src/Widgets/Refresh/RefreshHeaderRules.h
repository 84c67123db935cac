#pragma once

#include "Widgets/Refresh/RefreshAnchorKeys.h"
#include "Widgets/Refresh/RefreshUpdateKeys.h"

namespace Refresh {

// What a list's pull-down header does with the value handed down to it and the caller's running flag.
namespace HeaderRules {

// The header starts the caller's refresh (sets the flag, then runs the action).
inline bool shouldStart(const HeaderUpdateKey::Value &update, bool refreshing)
{
    return update.refresh && !refreshing && update.progress > 1.01;
}

// The label's opacity: hidden before any pull, and between the decision and the caller's start.
inline qreal labelOpacity(const HeaderUpdateKey::Value &update, bool refreshing)
{
    return update.progress == 0 || (update.refresh && !refreshing) ? 0.0 : 1.0;
}

inline HeaderAnchorKey::Value report(const QRectF &bounds, bool refreshing)
{
    return {{bounds, refreshing}};
}

} // namespace HeaderRules
} // namespace Refresh
