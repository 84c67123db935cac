#pragma once

#include <QString>

#include <optional>

// A colour written "#RRGGBB" (opaque) or "#RRGGBBAA". Every character after the "#" must be a hexadecimal
// digit; anything else is no colour.
struct HexColor
{
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    quint8 alpha = 255;

    static std::optional<HexColor> fromString(const QString &text);
    bool operator==(const HexColor &) const = default;
};
