#pragma once

#include <QString>

// The flag of a two-letter region as its pair of regional-indicator letters ("us" → U+1F1FA U+1F1F8): each
// character upper-cased and moved by 0x1F1A5; a result that is no valid character is left out.
QString countryFlag(const QString &abbreviation);
