/*
 * Turns measured frames, insets and drag state into sheet offsets. The anchor is split into a row,
 * which decides y, and a column, which decides x; the shown and off-screen offsets are built from
 * these two. Nothing is cached, so the caller updates the public fields and asks again after each
 * change of frame or drag. Results depend on the sheet's measured size, so they are meaningful
 * only once both rectangles are set.
 */
#include "Widgets/Popup/PopupGeometry.h"

namespace {
enum class Row { top, middle, bottom };
enum class Column { leading, centre, trailing };

Row rowOf(PopupPosition position)
{
    switch (position) {
    case PopupPosition::topLeading:
    case PopupPosition::top:
    case PopupPosition::topTrailing:
        return Row::top;
    case PopupPosition::leading:
    case PopupPosition::center:
    case PopupPosition::trailing:
        return Row::middle;
    case PopupPosition::bottomLeading:
    case PopupPosition::bottom:
    case PopupPosition::bottomTrailing:
        break;
    }
    return Row::bottom;
}

Column columnOf(PopupPosition position)
{
    switch (position) {
    case PopupPosition::topLeading:
    case PopupPosition::leading:
    case PopupPosition::bottomLeading:
        return Column::leading;
    case PopupPosition::top:
    case PopupPosition::center:
    case PopupPosition::bottom:
        return Column::centre;
    case PopupPosition::topTrailing:
    case PopupPosition::trailing:
    case PopupPosition::bottomTrailing:
        break;
    }
    return Column::trailing;
}
} // namespace

// An unset position becomes center for the default_ kind and bottom for a floater or toast.
// Paddings and the safe area flag count only for a floater, so the formulas below can use them
// without checking the kind. Closing on an outside tap selects the same vertical formulas as an
// opaque background.
PopupGeometry::PopupGeometry(const PopupType &type, std::optional<PopupPosition> position_,
                             std::optional<PopupAppearFrom> appearFrom_, bool isOpaque,
                             bool closeOnTapOutside, bool dragToDismiss_)
    : position(position_.value_or(type.kind == PopupType::Kind::default_ ? PopupPosition::center
                                                                         : PopupPosition::bottom))
    , appearFrom(appearFrom_)
    , verticalPadding(type.kind == PopupType::Kind::floater ? type.verticalPadding : 0)
    , horizontalPadding(type.kind == PopupType::Kind::floater ? type.horizontalPadding : 0)
    , useSafeAreaInset(type.kind == PopupType::Kind::floater && type.useSafeAreaInset)
    , opaqueBackground(isOpaque || closeOnTapOutside)
    , dragToDismiss(dragToDismiss_)
{}

// The rectangle's top is taken off its height: a presenter at y 20 with height 600 has an extent
// of 580.
QSizeF PopupGeometry::presenterExtent() const
{
    return {presenterContentRect.width(), presenterContentRect.height() - presenterContentRect.top()};
}

qreal PopupGeometry::shownOffsetX() const
{
    const qreal width = presenterExtent().width();
    const qreal leading = useSafeAreaInset ? safeAreaInsets.left() : 0;
    const qreal trailing = useSafeAreaInset ? safeAreaInsets.right() : 0;
    switch (columnOf(position)) {
    case Column::leading:
        return leading + horizontalPadding;
    case Column::centre:
        return (width - sheetContentRect.width()) / 2 - leading;
    case Column::trailing:
        break;
    }
    // With width 400, a sheet of 150, padding 10 and no inset, the left edge is at 240.
    return width - sheetContentRect.width() - horizontalPadding - trailing;
}

qreal PopupGeometry::shownOffsetY() const
{
    const QRectF &p = presenterContentRect;
    const qreal sheetHeight = sheetContentRect.height();
    const qreal height = presenterExtent().height();
    // Without useSafeAreaInset the sheet is lifted into the top inset: padding 0 and an inset of
    // 20 give -20 in the top row, against 0 with the flag.
    const qreal topUnlessSafe = useSafeAreaInset ? 0 : safeAreaInsets.top();
    switch (rowOf(position)) {
    case Row::top:
        return verticalPadding - topUnlessSafe;
    case Row::middle:
        return opaqueBackground ? (height - sheetHeight) / 2 - topUnlessSafe : (p.height() - sheetHeight) / 2;
    case Row::bottom:
        break;
    }
    // The full height is used here and the keyboard is ignored. Height 600, sheet 100, padding 10
    // and bottom inset 30 give 520, or 490 with useSafeAreaInset.
    if (!opaqueBackground)
        return p.height() - sheetHeight - verticalPadding + (useSafeAreaInset ? 0 : safeAreaInsets.bottom());
    // Here the keyboard lifts the sheet: an extent of 580, sheet 100, keyboard 200, padding 10 and
    // no insets give 270.
    return height - sheetHeight - keyboardHeight - verticalPadding -
           (useSafeAreaInset ? safeAreaInsets.bottom() : 0) - safeAreaInsets.top();
}

PopupAppearFrom PopupGeometry::direction() const
{
    if (appearFrom)
        return *appearFrom;
    // Must precede the column switch: top lies in the centre column, which would send it to the
    // bottom edge. The top corners still slide in from their sides.
    if (position == PopupPosition::top)
        return PopupAppearFrom::top;
    switch (columnOf(position)) {
    case Column::leading:
        return PopupAppearFrom::left;
    case Column::trailing:
        return PopupAppearFrom::right;
    case Column::centre:
        break;
    }
    return PopupAppearFrom::bottom;
}

QPointF PopupGeometry::offscreenOffset() const
{
    // An unmeasured sheet has no off-screen place yet, so it gets the zero offset.
    if (sheetContentRect.width() == 0 || sheetContentRect.height() == 0)
        return {};
    const QSizeF extent = presenterExtent();
    switch (direction()) {
    case PopupAppearFrom::top:
        return {shownOffsetX(),
                -presenterContentRect.top() - safeAreaInsets.top() - sheetContentRect.height()};
    case PopupAppearFrom::bottom:
        return {shownOffsetX(), extent.height()};
    case PopupAppearFrom::left:
        // The shift is the presenter's width, not the sheet's, which clears any sheet no wider
        // than the presenter.
        return {-extent.width(), shownOffsetY()};
    case PopupAppearFrom::right:
        break;
    }
    return {extent.width(), shownOffsetY()};
}

QPointF PopupGeometry::targetOffset(bool shouldShowContent) const
{
    return shouldShowContent ? shownOffset() : offscreenOffset();
}

qreal PopupGeometry::dragShift() const
{
    if (!dragToDismiss)
        return 0;
    if (position == PopupPosition::top && dragTranslation < 0)
        return dragTranslation;
    if (position == PopupPosition::bottom && dragTranslation > 0)
        return dragTranslation;
    // Reached with no drag, a drag away from the sheet's own edge, or another anchor. After a
    // release the translation is 0, so this value, animated back to 0, carries the sheet home.
    return lastDragPosition;
}

bool PopupGeometry::dragDismisses(qreal translation) const
{
    // The drag must pass the threshold towards the sheet's own edge: for a bottom sheet 300 high,
    // 100 stays and 101 closes. Other anchors never close by drag.
    const qreal threshold = sheetContentRect.height() / 3;
    return (position == PopupPosition::bottom && translation > threshold) ||
           (position == PopupPosition::top && translation < -threshold);
}
