/*
 * Holds the named colours as light and dark pairs and delivers them in two ways: directly as a
 * QColor, or as style sheet rules that match a widget property. One flag remembers the current
 * appearance for lookups that do not state it. Setting the flag restyles nothing; the caller must
 * also install the matching sheet.
 */
#include "ViewComponents/ColorTable.h"

#include <QHash>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace {
struct Pair
{
    QColor light;
    QColor dark;
};

const QHash<QString, Pair> &table()
{
    // Built on the first call, so it does not depend on the order in which static objects of other
    // units are set up.
    static const QHash<QString, Pair> colours = {
        {QStringLiteral("clear"), {QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)}},
        // Nearly clear: an area that must still look present to hit testing.
        {QStringLiteral("clears"), {QColor(0, 0, 0, 1), QColor(0, 0, 0, 1)}},
        {QStringLiteral("mac-bg-hover"), {QColor(0, 0, 0, 15), QColor(255, 255, 255, 20)}},
        {QStringLiteral("mac-text-userchat"), {QColor(255, 255, 255), QColor(255, 255, 255)}},
        {QStringLiteral("tip-background"), {QColor(0, 0, 0, 204), QColor(0, 0, 0, 204)}},
        {QStringLiteral("sheet-shadow"), {QColor(0, 0, 0, 51), QColor(0, 0, 0, 51)}},
    };
    return colours;
}

bool currentDark = false;

QString css(const QColor &c)
{
    // mac-bg-hover in its light form becomes "rgba(0, 0, 0, 15)".
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

void restyle(QWidget *widget, const char *property, const QString &name)
{
    // Polishing is costly, so a repeated name stops here.
    if (widget->property(property).toString() == name)
        return;
    widget->setProperty(property, name);
    // Qt does not re-evaluate property selectors when a property changes; without unpolish and
    // polish the widget would keep its old colour.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}
} // namespace

QColor ColorTable::color(const QString &name, bool dark)
{
    const auto it = table().constFind(name);
    if (it == table().constEnd())
        return QColor(0, 0, 0, 0);
    return dark ? it->dark : it->light;
}

QColor ColorTable::color(const QString &name)
{
    return color(name, currentDark);
}

bool ColorTable::isDark()
{
    return currentDark;
}

void ColorTable::setDark(bool dark)
{
    currentDark = dark;
}

QString ColorTable::styleSheet(bool dark)
{
    QString sheet;
    // Two rules per name. The hash has no fixed order, which does no harm: no two rules for the
    // same property match the same name.
    for (auto it = table().constBegin(); it != table().constEnd(); ++it) {
        const QString value = css(dark ? it->dark : it->light);
        sheet +=
            QStringLiteral("*[backgroundColorName=\"%1\"] { background-color: %2; }\n").arg(it.key(), value);
        sheet += QStringLiteral("*[textColorName=\"%1\"] { color: %2; }\n").arg(it.key(), value);
    }
    return sheet;
}

void ColorTable::setBackground(QWidget *widget, const QString &name)
{
    restyle(widget, "backgroundColorName", name);
}

void ColorTable::setForeground(QWidget *widget, const QString &name)
{
    restyle(widget, "textColorName", name);
}
