#include "ViewComponents/NamedColor.h"

#include <QStyle>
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
    Entry{"mac-text-header", 0xff1f2023, 0xfff2f3f5},
    Entry{"mac-text-placeholder", 0xff9a9ca3, 0xff6c6f76},
};
// clang-format on
} // namespace

std::optional<QColor> NamedColor::color(const QString &name, bool dark)
{
    for (const Entry &entry : kColors) {
        if (name == QLatin1String(entry.name))
            return QColor::fromRgba(dark ? entry.dark : entry.light);
    }
    return std::nullopt;
}

QString NamedColor::styleSheetRules(bool dark)
{
    QString rules;
    for (const Entry &entry : kColors) {
        const QColor c = QColor::fromRgba(dark ? entry.dark : entry.light);
        const QString value =
            QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
        const QString name = QString::fromLatin1(entry.name);
        rules += QStringLiteral("*[textColor=\"%1\"] { color: %2; }\n").arg(name, value);
        rules += QStringLiteral("*[placeholderColor=\"%1\"] { qproperty-placeholderTextColor: %2; }\n")
                     .arg(name, value);
    }
    return rules;
}

void NamedColor::setRole(QWidget *widget, const char *role, const QString &name)
{
    if (widget->property(role).toString() == name)
        return;
    widget->setProperty(role, name);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}
