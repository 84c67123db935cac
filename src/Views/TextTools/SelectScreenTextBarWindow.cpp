/*
 * Sets up the toolbar's floating panel, which takes no keyboard focus, and resizes it upwards from
 * a fixed bottom edge.
 */
#include "Views/TextTools/SelectScreenTextBarWindow.h"

#include "Widgets/Windows/DrawnShape.h"

#include <QApplication>

SelectScreenTextBarWindow::SelectScreenTextBarWindow(QWidget *parent)
    : KSPanel(parent, nullptr, Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
{
    setObjectName(QLatin1String(identifier));
    setAttribute(Qt::WA_TranslucentBackground);
    DrawnShape::apply(this);
    setFocusPolicy(Qt::NoFocus);
    setLevel(floatingLevel);
    setOnAllDesktops(true);
    resize(200, 32);
}

void SelectScreenTextBarWindow::resizeWindow(const QSize &size)
{
    if (alphaValue() == 0 || pos() == QPoint(0, 0))
        return;
    // For example, at y 100 and height 32, a new height of 40 gives y 92, and the bottom stays at
    // 132.
    const QRect old = geometry();
    // Qt's y grows downwards: keeping the bottom edge moves the top.
    setGeometry(old.x(), old.y() + old.height() - size.height(), size.width(), size.height());
}

// Searches the application's top-level widgets; null when no such window exists.
SelectScreenTextBarWindow *findSelectScreenTextBarWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<SelectScreenTextBarWindow *>(widget))
            return window;
    }
    return nullptr;
}
