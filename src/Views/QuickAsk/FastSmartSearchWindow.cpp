/*
 * Wraps the root view in the floating quick-ask panel, and finds that panel again among the
 * top-level windows by the object name `make` gave it.
 */
#include "Views/QuickAsk/FastSmartSearchWindow.h"

#include "Widgets/Windows/KSKeyPanel.h"
#include "Widgets/Windows/TopLevelWindow.h"
#include "Widgets/Windows/WindowBackgroundDrag.h"

#include <QApplication>
#include <QVBoxLayout>

namespace FastSmartSearchWindow {

KSKeyPanel *make(QWidget *root, WindowState *windowState)
{
    auto *panel = new KSKeyPanel(nullptr, windowState);
    panel->setObjectName(QLatin1String(KSKeyPanel::fastSmartSearchIdentifier));
    panel->setWindowTitle(QCoreApplication::translate("FastSmartSearchWindow", "Fast Search"));
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setLevel(KSPanel::floatingLevel);
    panel->setOnAllDesktops(false);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // Holds the panel at the layout's size hint, so it grows and shrinks with the root view and
    // can't be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(root);
    new WindowBackgroundDrag(root);
    return panel;
}

KSKeyPanel *find()
{
    return qobject_cast<KSKeyPanel *>(
        TopLevelWindow::named(QLatin1String(KSKeyPanel::fastSmartSearchIdentifier)));
}

} // namespace FastSmartSearchWindow
