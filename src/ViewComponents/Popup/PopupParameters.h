#pragma once

#include "ViewComponents/Popup/DismissSource.h"
#include "ViewComponents/Popup/PopupGeometry.h"
#include "ViewComponents/Popup/PopupPlacement.h"

#include <QColor>
#include <QEasingCurve>

#include <functional>
#include <optional>

class QWidget;

// The options of a popup. Start from the defaults and change what is needed: each builder returns a copy
// with one option replaced, and the getter of the same name reads it.
class PopupParameters
{
public:
    struct Animation
    {
        int durationMs = 300;
        QEasingCurve easing = QEasingCurve::OutCubic;
    };
    using ViewBuilder = std::function<QWidget *()>;
    using DismissCallback = std::function<void(DismissSource)>;

    PopupType type() const { return m_type; }
    std::optional<PopupPosition> position() const { return m_position; }
    std::optional<PopupAppearFrom> appearFrom() const { return m_appearFrom; }
    const Animation &animation() const { return m_animation; }
    std::optional<double> autohideIn() const { return m_autohideIn; }
    bool dragToDismiss() const { return m_dragToDismiss; }
    bool closeOnTap() const { return m_closeOnTap; }
    bool closeOnTapOutside() const { return m_closeOnTapOutside; }
    QColor backgroundColor() const { return m_backgroundColor; }
    // Builds the background view anew for each presentation; empty when the colour fills the background.
    const ViewBuilder &backgroundView() const { return m_backgroundView; }
    bool isOpaque() const { return m_isOpaque; }
    const DismissCallback &dismissCallback() const { return m_dismissCallback; }

    PopupParameters type(const PopupType &value) const;
    PopupParameters position(PopupPosition value) const;
    PopupParameters appearFrom(PopupAppearFrom value) const;
    PopupParameters animation(const Animation &value) const;
    PopupParameters autohideIn(double seconds) const;
    PopupParameters dragToDismiss(bool value) const;
    PopupParameters closeOnTap(bool value) const;
    PopupParameters closeOnTapOutside(bool value) const;
    PopupParameters backgroundColor(const QColor &value) const;
    PopupParameters backgroundView(ViewBuilder builder) const;
    PopupParameters isOpaque(bool value) const;
    PopupParameters dismissCallback(DismissCallback callback) const;
    // For callers that do not need the reason.
    PopupParameters dismissCallback(std::function<void()> callback) const;

    // The placement these options give, before anything has been measured.
    PopupGeometry geometry() const;

private:
    PopupType m_type;
    std::optional<PopupPosition> m_position;
    std::optional<PopupAppearFrom> m_appearFrom;
    Animation m_animation;
    std::optional<double> m_autohideIn;
    bool m_dragToDismiss = true;
    bool m_closeOnTap = true;
    bool m_closeOnTapOutside = false;
    QColor m_backgroundColor = QColor(Qt::transparent);
    ViewBuilder m_backgroundView;
    bool m_isOpaque = false;
    DismissCallback m_dismissCallback = [](DismissSource) {};
};
