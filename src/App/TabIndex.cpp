/*
 * Maps a stored or transmitted integer to a tab, rejecting unknown values.
 */
#include "App/TabIndex.h"

std::optional<TabIndex> TabIndexes::fromRawValue(int raw)
{
    switch (raw) {
    case 0:
        return TabIndex::chat;
    case 1:
        return TabIndex::contact;
    default:
        return std::nullopt;
    }
}
