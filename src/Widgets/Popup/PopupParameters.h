/*
 * Holds a popup's options as a value that is configured by chaining. Every builder goes through
 * one private template that copies the object, replaces one field and returns the copy, so the
 * original stays as it was and the result must be used. The placement options are handed on
 * together as a PopupGeometry; the others are read through their getters.
 */
#pragma once

#include "Widgets/Popup/DismissSource.h"
#include "Widgets/Popup/PopupGeometry.h"
#include "Widgets/Popup/PopupPlacement.h"

#include <QColor>
#include <QEasingCurve>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

// The options of a popup. Start from the defaults and change what is needed: each builder returns a copy
// with one option replaced, and the getter of the same name reads it.
class PopupParameters
{
public:
    // Popup uses these values for the sheet's slide; the return after a drag has its own duration
    // and curve.
    struct Animation
    {
        int durationMs = 300;
        QEasingCurve easing = QEasingCurve::OutCubic;
    };
    using ViewBuilder = std::function<QWidget *()>;
    using DismissCallback = std::function<void(DismissSource)>;

    PopupType type() const { return m_type; }
    // Empty until a builder sets it; PopupGeometry then picks the anchor from the type.
    std::optional<PopupPosition> position() const { return m_position; }
    // When empty, the edge follows from the position.
    std::optional<PopupAppearFrom> appearFrom() const { return m_appearFrom; }
    const Animation &animation() const { return m_animation; }
    std::optional<double> autohideIn() const { return m_autohideIn; }
    bool dragToDismiss() const { return m_dragToDismiss; }
    bool closeOnTap() const { return m_closeOnTap; }
    bool closeOnTapOutside() const { return m_closeOnTapOutside; }
    QColor backgroundColor() const { return m_backgroundColor; }
    // Builds the background view anew for each presentation; empty when the colour fills the background.
    const ViewBuilder &backgroundView() const { return m_backgroundView; }
    // For the geometry, closeOnTapOutside has the same effect as this flag.
    bool isOpaque() const { return m_isOpaque; }
    const DismissCallback &dismissCallback() const { return m_dismissCallback; }

    PopupParameters type(const PopupType &value) const { return with(&PopupParameters::m_type, value); }
    PopupParameters position(PopupPosition value) const { return with(&PopupParameters::m_position, value); }
    PopupParameters appearFrom(PopupAppearFrom value) const
    {
        return with(&PopupParameters::m_appearFrom, value);
    }
    PopupParameters animation(const Animation &value) const
    {
        return with(&PopupParameters::m_animation, value);
    }
    // Engages the optional; no builder makes it empty again, so keep an earlier copy if the unset
    // state is needed.
    PopupParameters autohideIn(double seconds) const { return with(&PopupParameters::m_autohideIn, seconds); }
    PopupParameters dragToDismiss(bool value) const { return with(&PopupParameters::m_dragToDismiss, value); }
    PopupParameters closeOnTap(bool value) const { return with(&PopupParameters::m_closeOnTap, value); }
    PopupParameters closeOnTapOutside(bool value) const
    {
        return with(&PopupParameters::m_closeOnTapOutside, value);
    }
    PopupParameters backgroundColor(const QColor &value) const
    {
        return with(&PopupParameters::m_backgroundColor, value);
    }
    PopupParameters backgroundView(ViewBuilder builder) const
    {
        return with(&PopupParameters::m_backgroundView, std::move(builder));
    }
    PopupParameters isOpaque(bool value) const { return with(&PopupParameters::m_isOpaque, value); }
    PopupParameters dismissCallback(DismissCallback callback) const
    {
        return with(&PopupParameters::m_dismissCallback, std::move(callback));
    }
    // For callers that do not need the reason.
    PopupParameters dismissCallback(std::function<void()> callback) const
    {
        // The wrapper takes a DismissSource, so this call resolves to the other overload and does
        // not recurse. The callback must not be empty: it is called unchecked, and an empty
        // std::function throws.
        return dismissCallback([callback = std::move(callback)](DismissSource) { callback(); });
    }

    // The placement these options give, before anything has been measured.
    PopupGeometry geometry() const
    {
        return PopupGeometry(m_type, m_position, m_appearFrom, m_isOpaque, m_closeOnTapOutside,
                             m_dragToDismiss);
    }

private:
    // The member pointer names the field to replace, and the value may be of another type that the
    // field can be assigned from, such as a double for an optional. In a chain like
    // closeOnTap(false).isOpaque(true) the second copy starts from the first, so both changes
    // survive.
    template <typename Field, typename Value>
    PopupParameters with(Field PopupParameters::*field, Value &&value) const
    {
        PopupParameters copy = *this;
        copy.*field = std::forward<Value>(value);
        return copy;
    }

    PopupType m_type;
    std::optional<PopupPosition> m_position;
    std::optional<PopupAppearFrom> m_appearFrom;
    Animation m_animation;
    std::optional<double> m_autohideIn;
    // Has an effect only at the top and bottom anchors, so a default_ popup left at center does
    // not follow a drag.
    bool m_dragToDismiss = true;
    bool m_closeOnTap = true;
    bool m_closeOnTapOutside = false;
    // Zero alpha makes PopupBackgroundLayer skip its fill.
    QColor m_backgroundColor = QColor(Qt::transparent);
    ViewBuilder m_backgroundView;
    bool m_isOpaque = false;
    // A callback that does nothing, so the default can be called without a check for empty.
    DismissCallback m_dismissCallback = [](DismissSource) {};
};
