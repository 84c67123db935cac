#pragma once

#include "Widgets/Windows/KSPanel.h"

class QWidget;

// The text toolbar's window: a floating panel that never takes the focus, so the program that holds the
// selection keeps it and its selection. Clear, without shadow, 200 by 32 at first; its content sizes it.
class SelectScreenTextBarWindow : public KSPanel
{
    Q_OBJECT
public:
    static constexpr const char *identifier = "SelectScreenTextBarView2";
    static constexpr const char *closeMenuIdentifier = "TextBarCloseMenuView.windowIdentifier";

    explicit SelectScreenTextBarWindow(QWidget *parent = nullptr);

    // The content's size changed: the window takes it with its bottom-left corner kept, so a taller toolbar
    // grows upwards. Ignored while the window is transparent or still unplaced at (0, 0).
    void resizeWindow(const QSize &size);
};

// The first toolbar window of the program, or null.
SelectScreenTextBarWindow *findSelectScreenTextBarWindow();
