#pragma once

#include <QtGlobal>

// What the scroll view that refreshes a list hands down to the list's header and footer.
namespace Refresh {

struct HeaderUpdateKey
{
    struct Value
    {
        // The header shows its content.
        bool enable = false;
        // 0 while hidden, 1.0 once the header's whole height is in view.
        qreal progress = 0;
        // The scroll view has decided that a refresh runs.
        bool refresh = false;
    };
};

struct FooterUpdateKey
{
    struct Value
    {
        bool enable = false;
        // The scroll view has decided that loading runs.
        bool refresh = false;
        friend bool operator==(const Value &, const Value &) = default;
    };
};

} // namespace Refresh
