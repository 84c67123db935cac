#pragma once

#include <QString>

// The new-user guide's pages in order; `end` has no page and is never selected. The case name is the suffix
// of the guide's page events.
enum class NUGuideTabType { welcome, quickText, quickAsk, more, end };

namespace NUGuide {
QString caseName(NUGuideTabType tab);
// The page "Continue" leads to, and the one "Go back" leads to.
NUGuideTabType next(NUGuideTabType tab);
NUGuideTabType previous(NUGuideTabType tab);
} // namespace NUGuide
