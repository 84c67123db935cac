#pragma once

#include <QList>
#include <QRectF>

// What a list's header and footer report up to the scroll view that refreshes it: their bounds, already in
// the scroll view's own coordinates, and their running flags. Every header or footer of the list adds its
// items in view order; the scroll view looks at the first one only.
namespace Refresh {

struct HeaderAnchorKey
{
    struct Item
    {
        QRectF bounds;
        bool refreshing = false;
    };
    using Value = QList<Item>;
    static void reduce(Value &value, const Value &next) { value += next; }
};

struct FooterAnchorKey
{
    struct Item
    {
        QRectF bounds;
        // How many points before it comes into view the footer may start loading.
        qreal preloadOffset = 0;
        bool refreshing = false;
    };
    using Value = QList<Item>;
    static void reduce(Value &value, const Value &next) { value += next; }
};

} // namespace Refresh
