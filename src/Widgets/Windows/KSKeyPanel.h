#pragma once

#include "Widgets/Windows/KSPanel.h"

// A panel that takes typing whatever its frame: the launcher icon and the quick-ask panel are made of it.
class KSKeyPanel : public KSPanel
{
    Q_OBJECT
public:
    // The identifier of the quick-ask panel, by which full-screen detection recognises it.
    static constexpr const char *fastSmartSearchIdentifier = "FastSmartSearchView";

    explicit KSKeyPanel(QWidget *parent = nullptr, WindowState *windowState = nullptr)
        : KSPanel(parent, windowState)
    {}
};
