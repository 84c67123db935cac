/*
 * Sets up the window that carries a popover's content, as a tool-tip or a tool window. The content
 * sits in a layout without margins that fixes the window to the content's size, so a change in the
 * content resizes the window.
 */
#include "Widgets/Popover/KSPopContentView.h"

#include "Widgets/Windows/DrawnShape.h"

#include <QVBoxLayout>
#include <QVariant>

namespace {
constexpr const char *sharingProperty = "sharingType";
}

KSPopContentView::KSPopContentView(QWidget *anchorWindow, const QString &identifier, QWidget *content,
                                   bool isTip)
    : QWidget(anchorWindow, (isTip ? Qt::ToolTip : Qt::Tool) | Qt::FramelessWindowHint |
                                Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_content(content)
{
    setObjectName(identifier);
    // This mark is what isExcludedFromCapture() reads back.
    if (isTip)
        setProperty(sharingProperty, QStringLiteral("none"));
    // Showing the panel leaves the active window active, so typing continues there.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    DrawnShape::apply(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize); // the panel takes the content's natural size
    if (m_content)
        layout->addWidget(m_content, 0, Qt::AlignCenter);
}

bool KSPopContentView::isExcludedFromCapture(const QWidget *window)
{
    // A window without the property yields an empty string and is not excluded, nor is a null
    // window.
    return window && window->property(sharingProperty).toString() == QLatin1String("none");
}
