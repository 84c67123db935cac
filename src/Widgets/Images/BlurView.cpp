/*
 * Fills the widget with the one named colour its material maps to, looked up at paint time rather
 * than stored.
 */
#include "Widgets/Images/BlurView.h"

#include "Widgets/Style/AppPalette.h"

#include <QPainter>

BlurView::BlurView(Material material, QWidget *parent)
    : QWidget(parent)
    , m_material(material)
{}

void BlurView::setMaterial(Material material)
{
    m_material = material;
    update();
}

QString BlurView::colorName(Material material)
{
    switch (material) {
    case Material::sidebar:
        return QStringLiteral("blur-sidebar");
    case Material::popover:
        return QStringLiteral("blur-popover");
    case Material::hudWindow:
        return QStringLiteral("blur-hud");
    // Shares the return below the switch, which also catches a value outside the enum; without a
    // default case, compilers can warn about a material that is not handled.
    case Material::windowBackground:
        break;
    }
    return QStringLiteral("blur-window");
}

void BlurView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), AppPalette::color(colorName(m_material)));
}
