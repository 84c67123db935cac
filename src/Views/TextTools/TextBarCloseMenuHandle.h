#pragma once

#include "Models/TextTools/TextBarCloseMenu.h"

#include <QPointer>

class KSPanel;

// The close menu's panel as the menu moves it (y-up points).
class TextBarCloseMenuHandle : public TextBarCloseMenu::Window
{
public:
    explicit TextBarCloseMenuHandle(KSPanel *panel);

    // The panel of the shown toolbar, found by its identifier; null when there is none.
    static std::unique_ptr<TextBarCloseMenu::Window> find();

    QRectF frame() const override;
    void setFrameOrigin(const QPointF &origin) override;
    void orderFront() override;
    void orderOut() override;
    bool isVisible() const override;

private:
    QPointer<KSPanel> m_panel;
};
