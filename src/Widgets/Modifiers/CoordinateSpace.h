#pragma once

#include <QString>

class QWidget;

// The space in which a frame is measured: the window's coordinates (global), the view's own (local), or
// those of the nearest ancestor named by setName() (an unknown name measures globally).
struct CoordinateSpace
{
    enum class Kind { Global, Local, Named };

    Kind kind = Kind::Global;
    QString name;

    static CoordinateSpace global() { return {Kind::Global, {}}; }
    static CoordinateSpace local() { return {Kind::Local, {}}; }
    static CoordinateSpace named(const QString &spaceName) { return {Kind::Named, spaceName}; }

    // Makes `widget` the origin of the space called `spaceName` for its descendants.
    static void setName(QWidget *widget, const QString &spaceName);
    // The widget against which frames in this space are measured for `view` (its window for global).
    QWidget *origin(QWidget *view) const;
};
