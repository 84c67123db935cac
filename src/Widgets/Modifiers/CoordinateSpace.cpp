/*
 * Resolves a coordinate space to the widget whose coordinates it uses; named spaces are found
 * through a dynamic property set on an ancestor.
 */
#include "Widgets/Modifiers/CoordinateSpace.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char *nameProperty = "coordinateSpaceName";
}

void CoordinateSpace::setName(QWidget *widget, const QString &spaceName)
{
    widget->setProperty(nameProperty, spaceName);
}

QWidget *CoordinateSpace::origin(QWidget *view) const
{
    switch (kind) {
    case Kind::Local:
        return view;
    case Kind::Named:
        // The search starts at the parent, so the view's own name never matches, and stops after
        // testing the first window it meets.
        for (QWidget *w = view->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (w->property(nameProperty).toString() == name)
                return w;
        }
        break;
    case Kind::Global:
        break;
    }
    return view->window();
}
