#include "ViewComponents/NamedColor.h"

#include "ViewComponents/AppPalette.h"

#include <QCoreApplication>
#include <QEvent>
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
    QPalette palette;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        if (const auto value = NamedColor::color(it.value().toString(), AppPalette::isDark()))
            palette.setColor(QPalette::ColorRole(it.key().toInt()), *value);
    }
    widget->setPalette(palette);
}

// Puts the named colours back after the application's palette (the appearance) has changed.
class AppearanceFollower : public QObject
{
public:
    static AppearanceFollower &shared()
    {
        static auto *follower = [] {
            auto *f = new AppearanceFollower;
            QCoreApplication::instance()->installEventFilter(f);
            return f;
        }();
        return *follower;
    }

    void follow(QWidget *widget)
    {
        if (m_widgets.contains(widget))
            return;
        m_widgets.append(widget);
        connect(widget, &QObject::destroyed, this, [this, widget] { m_widgets.removeAll(widget); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
            for (QWidget *widget : std::as_const(m_widgets))
                applyRoles(widget);
        }
        return false;
    }

private:
    QList<QWidget *> m_widgets;
};
} // namespace

std::optional<QColor> NamedColor::color(const QString &name, bool dark)
{
    for (const Entry &entry : kColors) {
        if (name == QLatin1String(entry.name))
            return QColor::fromRgba(dark ? entry.dark : entry.light);
    }
    return std::nullopt;
}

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
    widget->setProperty(kRolesProperty, roles);
    AppearanceFollower::shared().follow(widget);
    applyRoles(widget);
}
