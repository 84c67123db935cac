#pragma once

#include <QString>

#include <functional>

class QWidget;

// The program finds its windows again by their identifier (the object name) among the top-level widgets.
namespace TopLevelWindow {

// Which windows count: any, those not hidden, or those on screen.
enum class Shown { any, notHidden, visible };

// The first top-level widget that counts as `shown` and whose object name `matches` accepts.
QWidget *find(const std::function<bool(const QString &name)> &matches, Shown shown = Shown::any);

// The first whose object name is `identifier`.
QWidget *named(const QString &identifier, Shown shown = Shown::any);

} // namespace TopLevelWindow
