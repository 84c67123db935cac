#pragma once

#include <QString>

class QWidget;

// Said when the text tools are switched on where no program can see text selected in another (Wayland), in
// place of the input-access guide, which could change nothing there. One window at a time; asked again, it
// comes forward.
namespace SelectionUnseenNotice {

inline constexpr const char *windowIdentifier = "SelectionUnseenNotice";

// The sentence, with the quick-ask key's text (a chord or "Not set").
QString text(const QString &quickAskKey);
// Shows the notice (not modal) and returns its window.
QWidget *show(const QString &quickAskKey);

} // namespace SelectionUnseenNotice
