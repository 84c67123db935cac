#pragma once

#include "Widgets/Popup/PopupPlacement.h"

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The arithmetic that places a popup sheet: where it stands when shown, where it waits off screen and how it
// follows a vertical drag. Frames are in the window's coordinates (y grows downwards); offsets are the
// sheet's top-left corner relative to the presenter's top-left corner. Insets are
// leading/top/trailing/bottom.
struct PopupGeometry
{
    PopupGeometry(const PopupType &type, std::optional<PopupPosition> position,
                  std::optional<PopupAppearFrom> appearFrom, bool isOpaque, bool closeOnTapOutside,
                  bool dragToDismiss);

    PopupPosition position;
    std::optional<PopupAppearFrom> appearFrom;
    qreal verticalPadding;
    qreal horizontalPadding;
    bool useSafeAreaInset;
    bool opaqueBackground;
    bool dragToDismiss;

    QRectF presenterContentRect; // P
    QRectF sheetContentRect;     // S
    QMarginsF safeAreaInsets;    // I
    qreal keyboardHeight = 0;
    qreal dragTranslation = 0; // vertical translation of the drag under way, 0 when none
    qreal lastDragPosition = 0;

    // Nothing is drawn until the presenter has been measured.
    bool drawsSheet() const { return presenterContentRect != QRectF(); }
    QSizeF presenterExtent() const;
    qreal shownOffsetX() const;
    qreal shownOffsetY() const;
    QPointF shownOffset() const { return {shownOffsetX(), shownOffsetY()}; }
    PopupAppearFrom direction() const;
    QPointF offscreenOffset() const;
    QPointF targetOffset(bool shouldShowContent) const;
    qreal dragShift() const;
    // Whether a drag that ended with this vertical translation closes the sheet.
    bool dragDismisses(qreal translation) const;
};
