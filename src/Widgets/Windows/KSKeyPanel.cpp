/*
 * Hands the parent and window state to KSPanel, adding no flags.
 */
#include "Widgets/Windows/KSKeyPanel.h"

KSKeyPanel::KSKeyPanel(QWidget *parent, WindowState *windowState)
    : KSPanel(parent, windowState)
{}
