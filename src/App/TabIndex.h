#pragma once

#include <QMetaType>

#include <optional>

// The main window's two tabs. "mainChangeItem" carries one as its payload (QVariant::fromValue).
enum class TabIndex { chat = 0, contact = 1 };

namespace TabIndexes {
// Any raw value other than 0 and 1 gives none.
std::optional<TabIndex> fromRawValue(int raw);
// "mainChangeItem": asks the main window to show the tab in its payload.
inline constexpr const char *mainChangeItem = "mainChangeItem";
} // namespace TabIndexes

Q_DECLARE_METATYPE(TabIndex)
