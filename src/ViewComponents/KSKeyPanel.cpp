/*
 * A KSPanel built from parent and window state, without extra flags.
 */
#include "ViewComponents/KSKeyPanel.h"

KSKeyPanel::KSKeyPanel(QWidget *parent, WindowState *windowState)
    : KSPanel(parent, windowState)
{}
