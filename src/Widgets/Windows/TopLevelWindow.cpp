/*
 * Goes through Qt's top-level widgets in the order Qt lists them and returns the first that passes
 * both the visibility filter and the name test, or null.
 */
#include "Widgets/Windows/TopLevelWindow.h"

#include <QApplication>
#include <QWidget>

namespace TopLevelWindow {

QWidget *find(const std::function<bool(const QString &name)> &matches, Shown shown)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Filtered before the name test, so the callback sees only windows that count.
        if ((shown == Shown::notHidden && window->isHidden()) ||
            (shown == Shown::visible && !window->isVisible()))
            continue;
        if (matches(window->objectName()))
            return window;
    }
    return nullptr;
}

QWidget *named(const QString &identifier, Shown shown)
{
    return find([&identifier](const QString &name) { return name == identifier; }, shown);
}

} // namespace TopLevelWindow
