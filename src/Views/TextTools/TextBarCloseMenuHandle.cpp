/*
 * Lets the close menu's model find, move, show and hide its panel without knowing Qt's
 * coordinates: positions are y-up on the model's side and converted here, and once the panel is
 * destroyed the calls do nothing and the reads give an empty frame or false.
 */
#include "Views/TextTools/TextBarCloseMenuHandle.h"

#include "Platform/ScreenSpace.h"
#include "Views/TextTools/SelectScreenTextBarWindow.h"
#include "Widgets/Windows/KSPanel.h"
#include "Widgets/Windows/TopLevelWindow.h"

TextBarCloseMenuHandle::TextBarCloseMenuHandle(KSPanel *panel)
    : m_panel(panel)
{}

std::unique_ptr<TextBarCloseMenu::Window> TextBarCloseMenuHandle::find()
{
    // The cast also gives null for a window of that name that is not a KSPanel, so the caller gets
    // no handle then.
    auto *panel = qobject_cast<KSPanel *>(
        TopLevelWindow::named(QLatin1String(SelectScreenTextBarWindow::closeMenuIdentifier)));
    return panel ? std::make_unique<TextBarCloseMenuHandle>(panel) : nullptr;
}

QRectF TextBarCloseMenuHandle::frame() const
{
    return m_panel ? ScreenSpace::primary().toYUp(QRectF(m_panel->geometry())) : QRectF();
}

void TextBarCloseMenuHandle::setFrameOrigin(const QPointF &origin)
{
    if (!m_panel)
        return;
    // The panel takes its content's size first, so the origin is worked out for the size it shows at.
    const QRectF qt = ScreenSpace::primary().toQt(QRectF(origin, QSizeF(m_panel->size())));
    // toPoint() rounds to whole pixels, so frame() may read back slightly off a fractional origin.
    m_panel->move(qt.topLeft().toPoint());
}

void TextBarCloseMenuHandle::orderFront()
{
    if (m_panel)
        m_panel->orderFront();
}

void TextBarCloseMenuHandle::orderOut()
{
    if (m_panel)
        m_panel->hide();
}

bool TextBarCloseMenuHandle::isVisible() const
{
    return m_panel && m_panel->isVisible();
}
