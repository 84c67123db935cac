/*
 * Maps the three second-axis alignments to fractions and back, and compares two popover
 * descriptions field by field. secondAlignmentFromRaw holds no numbers of its own: it asks
 * rawValue about each case, so the two directions cannot drift apart.
 */
#include "Foundation/KSParameter.h"

double KSParameter::rawValue(SecondAlignment alignment)
{
    switch (alignment) {
    case SecondAlignment::topOrLeft:
        return 1.0;
    case SecondAlignment::middle:
        return 0.5;
    case SecondAlignment::bottomOrRight:
        return 0.0;
    }
    // Reached only by a value outside the enumerators, which is then placed like middle.
    return 0.5;
}

std::optional<KSParameter::SecondAlignment> KSParameter::secondAlignmentFromRaw(double raw)
{
    for (SecondAlignment a :
         {SecondAlignment::topOrLeft, SecondAlignment::middle, SecondAlignment::bottomOrRight}) {
        // Exact comparison works because 1.0, 0.5 and 0.0 have exact binary forms; 0.49 gives
        // none.
        if (rawValue(a) == raw)
            return a;
    }
    return std::nullopt;
}

bool operator==(const KSParameter &a, const KSParameter &b)
{
    // Exact comparison on purpose: equal sets are the same popover for the close rules.
    return a.id == b.id && a.space == b.space && a.offset.x() == b.offset.x() &&
           a.offset.y() == b.offset.y() && a.alignment == b.alignment &&
           a.secondAlignment == b.secondAlignment && a.popType == b.popType &&
           a.closeWhenOutsideWindowClick == b.closeWhenOutsideWindowClick &&
           a.closeWhenOutsideArea == b.closeWhenOutsideArea && a.isFliped == b.isFliped &&
           a.inwardContraction.x() == b.inwardContraction.x() &&
           a.inwardContraction.y() == b.inwardContraction.y();
}
