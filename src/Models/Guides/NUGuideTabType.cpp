/*
 * Holds the page order as a pair of switches, plus the text form of each page; neither direction
 * wraps round.
 */
#include "Models/Guides/NUGuideTabType.h"

// The guide's view model appends these strings to its analytics event names, so changing one
// renames the events.
QString NUGuide::caseName(NUGuideTabType tab)
{
    switch (tab) {
    case NUGuideTabType::welcome:
        return QStringLiteral("welcome");
    case NUGuideTabType::quickText:
        return QStringLiteral("quickText");
    case NUGuideTabType::quickAsk:
        return QStringLiteral("quickAsk");
    case NUGuideTabType::more:
        return QStringLiteral("more");
    case NUGuideTabType::end:
        break;
    }
    return QStringLiteral("end");
}

NUGuideTabType NUGuide::next(NUGuideTabType tab)
{
    switch (tab) {
    case NUGuideTabType::welcome:
        return NUGuideTabType::quickText;
    case NUGuideTabType::quickText:
        return NUGuideTabType::quickAsk;
    case NUGuideTabType::quickAsk:
        return NUGuideTabType::more;
    // The last page leads to end, and end leads to itself, so further calls change nothing.
    case NUGuideTabType::more:
    case NUGuideTabType::end:
        break;
    }
    return NUGuideTabType::end;
}

NUGuideTabType NUGuide::previous(NUGuideTabType tab)
{
    switch (tab) {
    case NUGuideTabType::welcome:
    // Going back from the first page stays on it.
    case NUGuideTabType::quickText:
        return NUGuideTabType::welcome;
    case NUGuideTabType::quickAsk:
        return NUGuideTabType::quickText;
    case NUGuideTabType::more:
        return NUGuideTabType::quickAsk;
    // Not the reverse of next(): next(more) is end, but previous(end) is end again, not more.
    case NUGuideTabType::end:
        break;
    }
    return NUGuideTabType::end;
}
