#include "Widgets/Style/NamedColor.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/OnLookChange.h"

#include <QVariantMap>
#include <QWidget>

namespace {
constexpr const char *kRolesProperty = "namedColorRoles";

// Sets every named role of the widget for the current appearance, on a palette that inherits the rest.
void applyRoles(QWidget *widget)
{
    const QVariantMap roles = widget->property(kRolesProperty).toMap();
    const bool dark = AppPalette::isDark();
    QPalette palette;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        const QColor value = AppPalette::color(it.value().toString(), dark);
        if (value.isValid())
            palette.setColor(QPalette::ColorRole(it.key().toInt()), value);
    }
    widget->setPalette(palette);
}

} // namespace

void NamedColor::setRole(QWidget *widget, QPalette::ColorRole role, const QString &name)
{
    QVariantMap roles = widget->property(kRolesProperty).toMap();
    const QString key = QString::number(int(role));
    if (roles.value(key).toString() == name && (roles.contains(key) || name.isEmpty()))
        return;
    if (name.isEmpty())
        roles.remove(key);
    else
        roles.insert(key, name);
    // The named colours are put back after each change of look, once the style sheets are set again.
    if (!widget->property(kRolesProperty).isValid())
        OnLookChange::follow(widget, [widget] { applyRoles(widget); });
    widget->setProperty(kRolesProperty, roles);
    applyRoles(widget);
}
