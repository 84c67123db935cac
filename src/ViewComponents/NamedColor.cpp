/*
 * Turns colour names into palette entries and keeps them right when the appearance changes.
 * setRole() records role and name in a property on the widget, and applyRoles() rebuilds the
 * widget's palette from that record, once straight away and again when the follower reports a
 * palette change.
 */
#include "ViewComponents/NamedColor.h"

#include "ViewComponents/AppPalette.h"
#include "ViewComponents/ApplicationEventFollower.h"

#include <QVariantMap>
#include <QWidget>

#include <array>

namespace {
struct Entry
{
    const char *name;
    QRgb light;
    QRgb dark;
};

// clang-format off
constexpr std::array kColors{
    Entry{"clear", 0x00000000, 0x00000000},
    Entry{"mac-text-header", 0xff1f2023, 0xfff2f3f5},
    Entry{"mac-text-placeholder", 0xff9a9ca3, 0xff6c6f76},
};
// clang-format on

constexpr const char *kRolesProperty = "namedColorRoles";

// Sets every named role of the widget for the current appearance, on a palette that inherits the rest.
void applyRoles(QWidget *widget)
{
    const QVariantMap roles = widget->property(kRolesProperty).toMap();
    // Starting from an empty palette leaves unnamed roles, and roles whose name is unknown, to be
    // inherited. A palette set on the widget by other means is replaced.
    QPalette palette;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        if (const auto value = NamedColor::color(it.value().toString(), AppPalette::isDark()))
            palette.setColor(QPalette::ColorRole(it.key().toInt()), *value);
    }
    widget->setPalette(palette);
}

// Puts the named colours back after the application's palette (the appearance) has changed.
ApplicationEventFollower &appearanceFollower()
{
    // The cast relies on setRole() handing over widgets only.
    static auto *follower =
        new ApplicationEventFollower(QEvent::ApplicationPaletteChange,
                                     [](QObject *object) { applyRoles(static_cast<QWidget *>(object)); });
    return *follower;
}
} // namespace

std::optional<QColor> NamedColor::color(const QString &name, bool dark)
{
    // fromRgba keeps the alpha byte, so "clear" (0x00000000) stays fully transparent instead of
    // turning into opaque black.
    for (const Entry &entry : kColors) {
        if (name == QLatin1String(entry.name))
            return QColor::fromRgba(dark ? entry.dark : entry.light);
    }
    return std::nullopt;
}

void NamedColor::setRole(QWidget *widget, QPalette::ColorRole role, const QString &name)
{
    QVariantMap roles = widget->property(kRolesProperty).toMap();
    // Map keys must be strings, so role 0 is stored as "0" and applyRoles() turns it back into a
    // number.
    const QString key = QString::number(int(role));
    if (roles.value(key).toString() == name && (roles.contains(key) || name.isEmpty()))
        return;
    if (name.isEmpty())
        roles.remove(key);
    else
        roles.insert(key, name);
    widget->setProperty(kRolesProperty, roles);
    appearanceFollower().follow(widget);
    applyRoles(widget);
}
