/*
 * Parses a colour text into four bytes, taking the six-digit form as opaque.
 */
#include "Foundation/Text/HexColor.h"

std::optional<HexColor> HexColor::fromString(const QString &text)
{
    if (!text.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const QString digits = text.mid(1);
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    // Checked by hand because toUInt() in base 16 also accepts a "0x" prefix, which would let
    // "#0x12ab" through.
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return std::nullopt;
    }
    const uint value = digits.toUInt(nullptr, 16);
    // Narrowing to quint8 keeps the low byte: 0x112233 gives 0x11, 0x22 and 0x33.
    if (digits.size() == 6)
        return HexColor{quint8(value >> 16), quint8(value >> 8), quint8(value), 255};
    return HexColor{quint8(value >> 24), quint8(value >> 16), quint8(value >> 8), quint8(value)};
}
