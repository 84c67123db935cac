#pragma once

#include <QtGlobal>

// Where a popup sheet stands and from which edge it slides in.

// The kind of sheet: a floater keeps away from the edges by its paddings, optionally inside the safe area.
struct PopupType
{
    enum class Kind { floater, default_, toast };

    Kind kind = Kind::default_;
    qreal verticalPadding = 0;
    qreal horizontalPadding = 0;
    bool useSafeAreaInset = false;

    static PopupType floater(qreal verticalPadding, qreal horizontalPadding, bool useSafeAreaInset)
    {
        return {Kind::floater, verticalPadding, horizontalPadding, useSafeAreaInset};
    }
    static PopupType default_() { return {}; }
    static PopupType toast() { return {Kind::toast}; }

    bool operator==(const PopupType &) const = default;
};

// Nine anchors in three rows (top, middle, bottom) and three columns (leading, centre, trailing).
enum class PopupPosition {
    topLeading,
    top,
    topTrailing,
    leading,
    center,
    trailing,
    bottomLeading,
    bottom,
    bottomTrailing,
};

enum class PopupAppearFrom { top, bottom, left, right };
