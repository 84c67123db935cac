#pragma once

#include <QMetaType>
#include <QPointF>
#include <QString>

#include <optional>

// Describes one popover: where it sits beside its anchor, which group it belongs to for closing, and
// which events close it. Every field is given by whoever makes one; two sets are equal when all ten
// fields are.
struct KSParameter
{
    enum class Alignment { top, bottom, left, right };
    enum class PopType { none, tip, pop, all };
    // The raw value is the share of the free length placed after the anchor's start edge.
    enum class SecondAlignment { topOrLeft, middle, bottomOrRight };

    std::optional<QString> id; // window identifier; a "PopViewCloseName" string equal to it closes
    qreal space = 0;           // gap between anchor and popover, also the depth of the leave test
    QPointF offset;            // shift of the origin, y upwards
    Alignment alignment = Alignment::bottom;
    SecondAlignment secondAlignment = SecondAlignment::middle;
    PopType popType = PopType::none;
    bool closeWhenOutsideWindowClick = false;
    bool closeWhenOutsideArea = false;
    bool isFliped = false;     // the anchor is measured from its window's bottom edge
    QPointF inwardContraction; // inset of the popover's frame for the outside-click test

    static double rawValue(SecondAlignment alignment);
    // The case of a raw value (1.0, 0.5 or 0.0); none for any other value.
    static std::optional<SecondAlignment> secondAlignmentFromRaw(double raw);

    friend bool operator==(const KSParameter &a, const KSParameter &b);
};

Q_DECLARE_METATYPE(KSParameter)
